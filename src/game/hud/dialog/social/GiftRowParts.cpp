/*
 * Helpers without state that the gift rows call to fill in their picture and texts, to find their
 * list and to put a claim behind the question about full storage. The row passes itself in, and
 * the bindings and texts set here are its own.
 */
#include "game/hud/dialog/social/GiftRowParts.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/player/Player.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {

// A row without the icon part is left as it is.
void GiftRowParts::showIconFrame(HudElement& row, const std::string& label) {
    const auto icon = row.getDisplayAsContainer()->getChildByName<display::MovieClip>(kRewardIcon);
    if (!icon) return;
    icon->gotoAndStop(icon->hasLabel(label) ? label : std::string(kSpecialFrame));
}

Ref<RewardTag> GiftRowParts::lootReward(int id) {
    auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLoot;
    reward->m_Id = id;
    reward->m_Count = 1;
    return reward;
}

// A lunar gift with a value of 500 becomes one game variable reward of 500 for the overflow
// question. For another type the list is empty, so there is nothing to ask about.
std::vector<Ref<RewardTag>> GiftRowParts::cappedContentsOf(const GiftVO& gift) {
    if (gift.m_GiftType != GiftVO::kGiftTypeLunar) return {};
    auto lunar = make<RewardTag>();
    lunar->m_Type = RewardTag::kRewardTypeGameVar;
    lunar->m_GameVar = Player::GAME_VAR_CURRENCY;
    lunar->m_Value = gift.m_GiftValue;
    return {lunar};
}

void GiftRowParts::claimIfTheCapAllows(const std::vector<Ref<RewardTag>>& rewards, Callback<void()> claim) {
    // A gift that waits costs nothing, so the player may spend first and open it once it fits.
    HudCreationManager::askAboutOverflow(rewards, HudCreationManager::OverflowQuestion::kOpenGift, std::move(claim));
}

void GiftRowParts::showGiftPicture(HudElement& row, const GiftVO* gift, Ref<RewardTag> (*picture)(const GiftVO&)) {
    // Type 0 stands for no gift and ends in the last branch, where `picture` is not called.
    const int type = gift ? gift->m_GiftType : 0;
    if (type == GiftVO::kGiftTypeLunar || type == GiftVO::kGiftTypeStargem) {
        showIconFrame(row, type == GiftVO::kGiftTypeLunar ? kLunarFrame : kStargemFrame);
        // An empty value is bound on purpose: the frame already shows the currency, and no reward
        // should be drawn with it.
        row.addVariable(Value(), HudValueNames::kValueReward);
    } else {
        showIconFrame(row, kSpecialFrame);
        row.addVariable(gift ? Value(picture(*gift)) : Value(), HudValueNames::kValueReward);
    }
}

void GiftRowParts::showGiftTexts(HudElement& row, const GiftVO& gift, const std::string& description) {
    // A gift whose giver is not known gets a blank name.
    row.setChildText(kPlayerName, gift.m_TheGiver ? gift.m_TheGiver->m_Name : "");
    row.setChildText(kDescription, description);
}

Ref<FriendsScrollCollection> GiftRowParts::friendsList(const HudElement& row) {
    return row.getParentByType<FriendsScrollCollection>();
}

}  // namespace driftkin
