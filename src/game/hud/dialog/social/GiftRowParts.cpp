#include "game/hud/dialog/social/GiftRowParts.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/HudElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {

void GiftRowParts::showIconFrame(HudElement& row, const std::string& label) {
    const auto icon = row.getDisplayAsContainer()->getChildByName<display::MovieClip>(kRewardIcon);
    if (!icon) return;
    icon->gotoAndStop(icon->hasLabel(label) ? label : std::string(kSpecialFrame));
}

void GiftRowParts::setText(HudElement& row, const std::string& name, const std::string& text) {
    if (const auto field = row.findChild<HudText>(name)) field->setText(text);
}

Ref<RewardTag> GiftRowParts::lootReward(int id) {
    auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLoot;
    reward->m_Id = id;
    reward->m_Count = 1;
    return reward;
}

Ref<FriendsScrollCollection> GiftRowParts::friendsList(const HudElement& row) {
    return row.getParentByType<FriendsScrollCollection>();
}

}  // namespace driftkin
