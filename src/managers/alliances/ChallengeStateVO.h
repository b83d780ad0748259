#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct BattleLogRecordVO;

/// The challenge event that the player's alliance takes part in, or may register for.
struct ChallengeEventStateVO : Object {
    int m_ChallengeEventId = 0;
    int m_Status = 0;
    double m_StartTime = 0;
    double m_EndTime = 0;

    static void describe(Members<ChallengeEventStateVO>& m);
};

/// The server's state of one planet of a challenge.
struct ChallengePlanetStateVO : Object {
    int m_Id = 0;
    /// 0 for a neutral planet, as is the player.
    int m_DefendingAllianceId = 0;
    std::int64_t m_DefendingPlayerId = 0;
    /// Six beast indices, -1 for an empty slot; empty without a party.
    std::vector<int> m_DefendingParty;
    double m_CaptureTime = 0;
    int m_CaptureCount = 0;
    /// The main player's last attack; 0 for none.
    double m_PlayerLastAttackTime = 0;
    int m_BattleRecordId = 0;
    Ref<BattleLogRecordVO> m_BattleRecord;

    bool isSameDefender(const ChallengePlanetStateVO& other) const;
    /// Without the capture count and the last attack time.
    Ref<ChallengePlanetStateVO> clone() const;

    static void describe(Members<ChallengePlanetStateVO>& m);
};

/// One participant of a challenge.
struct ChallengePlayerStateVO : Object {
    std::int64_t m_PlayerId = 0;
    int m_ChallengeId = 0;
    int m_ChallengeEventId = 0;
    int m_AllianceId = 0;
    std::vector<int> m_ChallengePets;
    /// The indices of the beasts that defend planets.
    std::vector<int> m_DefendingPets;
    int m_Points = 0;
    int m_OwnedPlanetsCount = 0;
    int m_OwnedPlanetsMax = 0;
    int m_HeldPlanetSecondsTotal = 0;
    int m_HeldPlanetSecondsMax = 0;
    int m_AttackCount = 0;
    int m_AttackSuccessCount = 0;
    int m_NeutralAttackCount = 0;
    int m_NeutralAttackSuccessCount = 0;
    int m_DefenseCount = 0;
    int m_DefenseSuccessCount = 0;
    int m_RewardLunar = 0;
    int m_RewardStarGems = 0;
    int m_RewardTokens = 0;
    bool m_RewardClaimed = false;

    /// -1 when `a` ranks higher.
    static int compareByRanking(const ChallengePlayerStateVO& a, const ChallengePlayerStateVO& b);

    /// With the points not banked yet.
    int getPoints() const;
    int getRewardLunar() const { return m_RewardLunar; }
    int getRewardStargems() const { return m_RewardStarGems; }
    int getChallengeTokens() const { return m_RewardTokens; }
    std::string getName() const;
    int getDefendingBeastCount() const;
    int getDefendingBeastCountMax() const;
    /// How many beasts are left for an attack.
    int getMaxPetsInParty() const;
    /// One of three feats, of the same kinds for everyone in the event.
    std::string getHighlight(int index) const;
    std::string getHighlight0() const { return getHighlight(0); }
    std::string getHighlight1() const { return getHighlight(1); }
    std::string getHighlight2() const { return getHighlight(2); }

    static void describe(Members<ChallengePlayerStateVO>& m);
};

/// One challenge: two alliances on one map.
struct ChallengeStateVO : Object {
    int m_ChallengeEventId = 0;
    /// Also the seed of the map.
    int m_ChallengeId = 0;
    int m_Status = 0;
    int m_AllianceId0 = 0;
    int m_AllianceId1 = 0;
    std::vector<int> m_RarityOrderDistribution = {1};
    std::vector<int> m_SpaceshipDistribution = {1};
    int m_Points0 = 0;
    int m_Points1 = 0;
    int m_WinnerId = 0;
    int m_PlayerCount = 0;
    int m_Tier = 0;
    int m_RewardLunarPool = 0;
    int m_RewardStarGemsPool = 0;
    /// By planet id.
    std::vector<Ref<ChallengePlanetStateVO>> m_ChallengePlanetStates;
    std::map<std::int64_t, Ref<ChallengePlayerStateVO>> m_ChallengePlayerStates;

    Ref<ChallengePlayerStateVO> getChallengePlayer(std::int64_t playerId) const;
    std::vector<Ref<ChallengePlayerStateVO>> getChallengePlayersFromAlliance(int allianceId) const;
    // Summed over the main player's side.
    int getRewardLunarPool() const;
    int getRewardStargemsPool() const;

    static void describe(Members<ChallengeStateVO>& m);
};

/// A reward of a challenge, by its place in the reward table.
struct ChallengeRewardStateVO {
    int rewardTier = 0;
    int rewardIndex = 0;
};

}  // namespace driftkin
