/*
 * Works out figures that a mission or achievement definition does not store. Progress and target
 * both come from `EventManager`, which is handed the same completion conditions, and the payout of
 * a game variable from adding up the rewards. Nothing is cached, so each call reflects the lists
 * as they are at that moment.
 */
#include "engine/tags/SkillPointTag.h"

#include "engine/tags/RewardTag.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

int SkillPointTag::currentProgress() const {
    return EventManager::getConditionsCount(m_CompleteConditions);
}

int SkillPointTag::completeCount() const {
    return EventManager::getConditionsTotalCount(m_CompleteConditions);
}

// Looks at the reward type as well as the name, because a fill or instant reward also names a
// variable while its `m_Value` is a percentage or a level. Game var rewards of 50 and 25 for the
// same name give 75; without a match the result is 0.
int SkillPointTag::getGameVar(const std::string& gameVar) const {
    // A double, so that adding several large rewards cannot overflow an int on the way.
    double total = 0;
    for (const Ref<RewardTag>& reward : m_Rewards) {
        if (reward->m_Type == RewardTag::kRewardTypeGameVar && reward->m_GameVar == gameVar) total += reward->m_Value;
    }
    return toInt(total);
}

void SkillPointTag::describe(Members<SkillPointTag>& m) {
    m.include<DefsTag>()
        .field("m_CompleteConditions", &SkillPointTag::m_CompleteConditions)
        .field("m_Prerequisites", &SkillPointTag::m_Prerequisites)
        .field("m_ExternalAchievement", &SkillPointTag::m_ExternalAchievement)
        .field("m_PrimaryAchievement", &SkillPointTag::m_PrimaryAchievement)
        .field("m_TriggerRateApp", &SkillPointTag::m_TriggerRateApp)
        .field("m_DisplayOrder", &SkillPointTag::m_DisplayOrder)
        .field("m_Rewards", &SkillPointTag::m_Rewards)
        .field("m_IsActive", &SkillPointTag::m_IsActive)
        .field("m_ProgressStatus", &SkillPointTag::m_ProgressStatus)
        .field("m_SkillPointTitle", &SkillPointTag::m_SkillPointTitle)
        .field("m_SkillPointDescription", &SkillPointTag::m_SkillPointDescription)
        .field("m_SkillPointExtendedDescription", &SkillPointTag::m_SkillPointExtendedDescription)
        .field("m_SkillPointComplete", &SkillPointTag::m_SkillPointComplete)
        .field("m_RewardType", &SkillPointTag::m_RewardType)
        .getter("currentProgress", &SkillPointTag::currentProgress)
        .getter("completeCount", &SkillPointTag::completeCount);
}

}  // namespace driftkin
