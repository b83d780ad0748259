#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct GameConditionVO;
struct RewardTag;

/// The definition of a mission or an achievement.
struct SkillPointTag : DefsTag {
    enum Status : int {
        kStatusNone = 0,
        kStatusLocked = 1,
        kStatusInProgressUnseen = 2,
        kStatusInProgress = 3,
        kStatusComplete = 4,
        kStatusCollected = 5,
    };

    std::vector<Ref<GameConditionVO>> m_CompleteConditions;
    /// Without any, the mission is unlocked from the start.
    std::vector<Ref<GameConditionVO>> m_Prerequisites;
    bool m_ExternalAchievement = false;
    bool m_PrimaryAchievement = false;
    bool m_TriggerRateApp = false;
    int m_DisplayOrder = 0;
    std::vector<Ref<RewardTag>> m_Rewards;
    bool m_IsActive = false;
    /// A `Status`, kept equal to the player's progress record.
    int m_ProgressStatus = kStatusNone;

    // Localization keys.
    std::string m_SkillPointTitle;
    std::string m_SkillPointDescription;
    std::string m_SkillPointExtendedDescription;
    std::string m_SkillPointComplete;

    std::string m_RewardType;

    /// How much of `completeCount` has been achieved.
    int currentProgress() const;
    int completeCount() const;
    /// How much of a game variable the rewards grant outright.
    int getGameVar(const std::string& gameVar) const;

    static void describe(Members<SkillPointTag>& m);
};

}  // namespace driftkin
