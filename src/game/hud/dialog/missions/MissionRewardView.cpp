/*
 * Picks out of a mission's rewards the first that is not experience and the first that is, and
 * turns both into texts, an icon frame and visibility. It keeps no state: each method looks the
 * rewards up again from the mission, so the calls don't depend on one another. Parts are found by
 * name on the owner's display, and a part that the symbol lacks is skipped.
 */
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
    // List order decides: of several rewards that are not experience, only the first is shown.
    // Null entries are passed over.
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
    // A game variable is tested before the reward's type, so a reward that names one always reads
    // as its amount.
    if (!reward->m_GameVar.empty()) return Utils::numberWithCommas(reward->m_Value);
    if (reward->m_Type == RewardTag::kRewardTypeLoot) {
        const auto loot = LootManager::getTagById(reward->m_Id);
        // An id that LootManager doesn't know gives an empty text.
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
    // Published even when there is no icon, and as an empty value when the main reward is missing
    // or is an amount, which the icon shows by its frame instead.
    owner.addVariable(drawsItem ? Value(reward) : Value(), HudValueNames::kValueReward);
    if (!icon) return;
    const bool hasFrame = reward && !reward->m_GameVar.empty() && icon->hasLabel(reward->m_GameVar);
    // The frame is named after the game variable. The special frame stands in for items, for a
    // missing reward and for a variable without a frame of its own.
    icon->gotoAndStop(hasFrame ? reward->m_GameVar : std::string(kSpecialFrame));
    // Must follow gotoAndStop, because the word belongs to the frame now shown. The special frame
    // gets no word.
    if (hasFrame) countWord(icon->getChildByName<display::TextField>(kRewardWord), unitKey(*reward), reward->m_Value);
    const auto experience = experienceReward(mission);
    // The experience word has its own icon and is set whatever the main reward is, but only after
    // the early return for a missing reward icon.
    const auto xpIcon = owner.getDisplayAsContainer()->getChildByName<display::DisplayObjectContainer>(kExperienceIcon);
    if (experience && xpIcon)
        countWord(xpIcon->getChildByName<display::TextField>(kExperienceWord), kExperienceVar, experience->m_Value);
}

// The word of what a game variable's amount counts ("cosmicdust" for the dust).
std::string MissionRewardView::unitKey(const RewardTag& reward) {
    return reward.m_GameVar == "dust" ? "cosmicdust" : reward.m_GameVar;
}

// The word stands after its amount and takes the form that the count asks for ("10 самоцветов", not "10 Самоцветы").
// A frame's parts are made as it is shown, after the widgets localized the symbol's texts, so the word is set here.
void MissionRewardView::countWord(const Ref<display::TextField>& word, const std::string& key, int amount) {
    // A frame or symbol may lack the word field; the amount then stands alone.
    if (!word) return;
    word->setText(LocalizationManager::msgForCount(key, amount));
    word->setMouseEnabled(false);
    // The format is chosen from the finished text, and the fitting comes last because it depends
    // on both.
    TextUtils::selectWhichTextFormatForTextField(word->text(), *word);
    TextUtils::resizeTextToTextfield(*word);
}

// Sets visibility both ways, so an owner that is given another mission shows a part again that was
// hidden before. A mission that pays only experience returns {false, true}.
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
