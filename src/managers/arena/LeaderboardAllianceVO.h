#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One alliance on a leaderboard.
struct LeaderboardAllianceVO : Object {
    std::string m_Name;
    std::string m_Description;
    int m_Id = -1;
    int m_ChallengesWon = 0;
    int m_Trophies = 0;
    /// The score in the current challenge.
    int m_ChallengePoints = 0;
    int m_IconId = 0;
    int m_IconEvo = 0;
    int m_IconSkin = 0;
    Ref<LeaderboardAllianceVO> m_OpposingAlliance;

    std::string getIconFilename() const;

    static void describe(Members<LeaderboardAllianceVO>& m);
};

}  // namespace driftkin
