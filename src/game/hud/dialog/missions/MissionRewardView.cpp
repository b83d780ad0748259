#include "game/hud/dialog/missions/MissionRewardView.h"

#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/SkillPointTag.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudValueNames.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr char kEggText[] = "egg";

bool isExperience(const RewardTag& reward) {
    return reward.m_Type == RewardTag::kRewardTypeGameVar && reward.m_GameVar == MissionRewardView::kExperienceVar;
}

}  // namespace

Ref<RewardTag> MissionRewardView::mainReward(const SkillPointTag& mission) {
    for (const auto& reward : mission.m_Rewards) {
        if (reward && reward->m_GameVar != kExperienceVar) return reward;
    }
    return nullptr;
}

Ref<RewardTag> MissionRewardView::experienceReward(const SkillPointTag& mission) {
    for (const auto& reward : mission.m_Rewards) {
        if (reward && isExperience(*reward)) return reward;
    }
    return nullptr;
}

std::string MissionRewardView::mainRewardText(const SkillPointTag& mission) {
    const auto reward = mainReward(mission);
    if (!reward) return "";
    if (!reward->m_GameVar.empty()) return Utils::numberWithCommas(reward->m_Value);
    if (reward->m_Type == RewardTag::kRewardTypeLoot) {
        const auto loot = LootManager::getTagById(reward->m_Id);
        return loot ? loot->invenType : "";
    }
    if (reward->m_Type == RewardTag::kRewardTypeEgg) return kEggText;
    return "";
}

std::string MissionRewardView::experienceText(const SkillPointTag& mission) {
    const auto reward = experienceReward(mission);
    return reward ? std::to_string(reward->m_Value) : "";
}

void MissionRewardView::showMainRewardIcon(HudElement& owner, const SkillPointTag& mission) {
    const auto icon = owner.getDisplayAsContainer()->getChildByName<display::MovieClip>(kRewardIcon);
    const auto reward = mainReward(mission);
    const bool drawsItem = reward && reward->m_GameVar.empty();
    owner.addVariable(drawsItem ? Value(reward) : Value(), HudValueNames::kValueReward);
    if (!icon) return;
    const bool hasFrame = reward && !reward->m_GameVar.empty() && icon->hasLabel(reward->m_GameVar);
    icon->gotoAndStop(hasFrame ? reward->m_GameVar : std::string(kSpecialFrame));
    localizeWord(*icon);
}

// A frame's parts are made as it is shown, after the widgets localized the symbol's texts.
void MissionRewardView::localizeWord(display::MovieClip& icon) {
    const auto word = icon.getChildByName<display::TextField>(kRewardWord);
    if (!word || !LocalizationManager::hasMsg(word->text())) return;
    word->setText(LocalizationManager::msg(word->text()));
    word->setMouseEnabled(false);
    TextUtils::selectWhichTextFormatForTextField(word->text(), *word);
    TextUtils::resizeTextToTextfield(*word);
}

std::pair<bool, bool> MissionRewardView::hideMissingRewards(HudElement& owner, const SkillPointTag& mission) {
    const auto& parts = *owner.getDisplayAsContainer();
    const bool main = mainReward(mission) != nullptr;
    const bool experience = experienceReward(mission) != nullptr;
    for (const char* name : {kRewardIcon, kMainRewardText}) {
        if (const auto part = parts.getChildByName(name)) part->setVisible(main);
    }
    for (const char* name : {kExperienceIcon, kExperienceText}) {
        if (const auto part = parts.getChildByName(name)) part->setVisible(experience);
    }
    return {main, experience};
}

}  // namespace driftkin
