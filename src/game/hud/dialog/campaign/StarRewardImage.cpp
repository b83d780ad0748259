/*
 * Turns the reward bound to a star into its short caption. The element binds itself as kValueInfo,
 * which lets the getter registered in describe be reached, and each call looks the reward up
 * afresh, so no text is stored.
 */
#include "game/hud/dialog/campaign/StarRewardImage.h"

#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/tracked/CrystalDataVO.h"

namespace driftkin {

StarRewardImage::StarRewardImage(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void StarRewardImage::describe(Members<StarRewardImage>& m) {
    m.getter("getRewardAmount", &StarRewardImage::getRewardAmount);
}

void StarRewardImage::initVariablesInternal() {
    addVariable(this, kValueInfo);
    HudElement::initVariablesInternal();
}

std::string StarRewardImage::getRewardAmount() const {
    const Ref<RewardTag> reward = getObject<RewardTag>(kValueReward);
    return amountOf(reward.get());
}

// A missing reward, a crystal without data and any other reward type all give empty text. A
// crystal with attack 5 and defence 7 gives "5/7".
std::string StarRewardImage::amountOf(const RewardTag* reward) {
    if (!reward) return "";
    switch (reward->m_Type) {
        case RewardTag::kRewardTypeGameVar:
            return Utils::createAbbreviatedTextValueForString(std::to_string(reward->m_Value), kAbbreviateFrom);
        case RewardTag::kRewardTypeCrystal:
            if (!reward->m_CrystalData) return "";
            return fmt::format("{}/{}", reward->m_CrystalData->m_Attack, reward->m_CrystalData->m_Defense);
        default: return "";
    }
}

}  // namespace driftkin
