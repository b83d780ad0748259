/*
 * Looks up what a place in a tournament wins and publishes the rewards to numbered item slots.
 * rewardsFor does the lookup, and bindRewards and unbindRewards work on whichever element is
 * passed in, so other rows can use them as well as setPlace. Each bind should be matched by an
 * unbind when the owner is cleaned up.
 */
#include "game/hud/dialog/arena/TournamentReward.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/common/HudText.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentRewardTag.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kPlaceText[] = "place";
constexpr char kPlaceKey[] = "tournament_reward_";

std::string itemName(int index) {
    return TournamentReward::kItemPrefix + std::to_string(index);
}

}  // namespace

// Narrows down by cup, then place, then tier; a cup without rewards or a tier without an entry
// gives an empty list.
std::vector<Ref<RewardTag>> TournamentReward::rewardsFor(int cup, int place, int tier) {
    const Ref<TournamentRewardTag> rewards = MPTournamentManager::getRewards(cup);
    if (!rewards) return {};
    const TournamentRewardTag::RewardsByTier& byTier = rewards->getPlaceRewards(place);
    const auto found = byTier.find(tier);
    return found == byTier.end() ? std::vector<Ref<RewardTag>>{} : found->second;
}

void TournamentReward::bindRewards(HudElement& owner, const std::vector<Ref<RewardTag>>& rewards) {
    const auto container = owner.getDisplayAsContainer();
    // With two rewards, slots 0 and 1 are filled and shown; later slots get an empty value, which
    // replaces any reward from an earlier call, and are hidden. Rewards beyond kShownItems are not
    // shown.
    for (int i = 0; i < kShownItems; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool has = index < rewards.size();
        owner.addVariable(has ? Value(rewards[index]) : Value(), kValueReward, itemName(i));
        // A place that wins less shows no empty boxes.
        if (const auto view = container ? container->getChildByName(itemName(i)) : nullptr) view->setVisible(has);
    }
}

void TournamentReward::unbindRewards(HudElement& owner) {
    for (int i = 0; i < kShownItems; ++i) owner.removeVariable(kValueReward, itemName(i));
}

// The order here is place, tier, cup, while rewardsFor takes cup, place, tier. All are ints, so
// the compiler will not notice a mix-up.
void TournamentReward::setPlace(int place, int tier, int cup) {
    m_Place = place;
    // Places outside first to third keep the current text, but their rewards are still bound.
    if (place >= TournamentRewardTag::kFirst && place <= TournamentRewardTag::kThird) {
        if (const auto text = findChild<HudText>(kPlaceText))
            text->setText(LocalizationManager::msg(kPlaceKey + std::to_string(place)));
    }
    bindRewards(*this, rewardsFor(cup, place, tier));
    updateDisplay();
}

void TournamentReward::cleanupInternal() {
    unbindRewards(*this);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
