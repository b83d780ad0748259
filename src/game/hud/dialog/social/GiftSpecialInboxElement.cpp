/*
 * Runs the row of a daily bonus or a reward gift, from its picture to its claim. Which of the two
 * it is follows from the instance name alone, which the friends list gives the row and
 * `rewardGiftIdOf` takes apart. A press passes the storage question in `onClaim` and reaches
 * `claim`, which hands the work to the list and then retires the button.
 */
#include "game/hud/dialog/social/GiftSpecialInboxElement.h"

#include "engine/objects/Monster.h"
#include "engine/tags/RewardTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftRowParts.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

// Must stay equal to `FriendsScrollCollection::kRewardGiftMark` without its underscores, or reward
// gifts would be claimed as the daily bonus.
constexpr char kRewardGiftPart[] = "rg";

}  // namespace

GiftSpecialInboxElement::GiftSpecialInboxElement(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void GiftSpecialInboxElement::start() {
    HudElement::start();
    m_UnboxButton = &bindButton(GiftRowParts::kButton, &GiftSpecialInboxElement::onClaim);
}

// Splits at underscores and looks at the last two parts: "Row_rg_17" gives "Row", "rg", "17" and
// so returns "17", while "Row" alone returns an empty string. The id itself must hold no
// underscore, and something must stand before the mark.
std::string GiftSpecialInboxElement::rewardGiftIdOf(const std::string& instanceName) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = instanceName.find('_'); at != std::string::npos; at = instanceName.find('_', start)) {
        parts.push_back(instanceName.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(instanceName.substr(start));
    if (parts.size() > 2 && parts[parts.size() - 2] == kRewardGiftPart) return parts.back();
    return "";
}

void GiftSpecialInboxElement::initVariablesInternal() {
    m_Reward = getObject<RewardTag>(kValueReward);
    const auto& parts = *getDisplayAsContainer();
    const bool beast = m_Reward && m_Reward->m_Type == RewardTag::kRewardTypeBeast;
    if (beast) m_RewardMonster = MonsterManager::createMonster(m_Reward->m_Id, m_Reward->m_MonsterLevel);
    // For a reward that is no beast this binds null, so the pet part has nothing to show.
    addVariable(m_RewardMonster, kValuePet, GiftRowParts::kPetIcon);
    if (const auto icon = parts.getChildByName(GiftRowParts::kRewardIcon)) icon->setVisible(!beast);
    if (const auto pet = parts.getChildByName(GiftRowParts::kPetIcon)) pet->setVisible(beast);
    if (!beast) {
        const bool gameVar = m_Reward && m_Reward->m_Type == RewardTag::kRewardTypeGameVar;
        // The name of the game variable doubles as the frame label; one without a frame of its own
        // falls back to the special frame.
        GiftRowParts::showIconFrame(*this, gameVar ? m_Reward->m_GameVar : std::string(GiftRowParts::kSpecialFrame));
    }
    HudElement::initVariablesInternal();
}

void GiftSpecialInboxElement::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const std::string giver = getValue(kValueInfo).asText();
    setChildText(GiftRowParts::kPlayerName, LocalizationManager::msg(giver.empty() ? kDefaultGiver : giver));
    setChildText(GiftRowParts::kDescription, m_Reward ? m_Reward->describeReward() : "");
}

void GiftSpecialInboxElement::onClaim() {
    // The claim may run much later, after the player has answered, hence the weak callback and the
    // test at the start of `claim`.
    GiftRowParts::claimIfTheCapAllows({m_Reward}, weakly(this, &GiftSpecialInboxElement::claim));
}

void GiftSpecialInboxElement::claim() {
    if (isCleanedUp()) return;
    if (const auto list = GiftRowParts::friendsList(*this)) {
        const std::string uniqueId = rewardGiftIdOf(m_Display->name());
        if (uniqueId.empty()) {
            list->claimDailyBonus();
        } else if (!list->claimRewardGift(uniqueId)) {
            // It cannot be opened yet: the player, told why, may press again.
            return;
        }
    }
    // Claiming can make the list drop its rows, this one included, so the row is tested again
    // before its button is touched.
    if (isCleanedUp()) return;
    m_UnboxButton->removeClickFunction();
    m_UnboxButton->setEnabled(false);
}

void GiftSpecialInboxElement::cleanupInternal() {
    // Names the same value and part as the binding in `initVariablesInternal`.
    removeVariable(kValuePet, GiftRowParts::kPetIcon);
    if (m_UnboxButton) m_UnboxButton->removeClickFunction();
    m_RewardMonster = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
