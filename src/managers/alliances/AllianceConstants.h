/*
 * Holds compile-time codes and limits for alliances, with no state and no functions. The enums are
 * plain ints because their values are compared with and assigned from numbers in server replies,
 * and a rank is also written to the player's save. Renumbering a code therefore changes the
 * meaning of data already stored or sent, so a new code needs an unused number.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The codes and limits of alliances and their challenges.
struct AllianceConstants {
    /// Among members, a lower number is a higher rank.
    enum Rank : int {
        // The best rank is zero, so zero cannot stand for having no rank; code that asks about
        // membership has to look at the alliance id as well.
        kAllianceRankLeader = 0,
        kAllianceRankCaptain = 1,
        kAllianceRankPLACEHOLDER = 2,
        kAllianceRankLieutenant = 3,
        kAllianceRankCadet = 4,
        // For a player who was a member until now, announceChange picks its message by whether it
        // finds this code or the next one.
        kAllianceRankLeft = 5,
        kAllianceRankRemoved = 6,
        kAllianceRankRequested = 7,
        kAllianceRankInvited = 8,
        kAllianceRankRejected = 9,
        // These two bound the whole range of codes, 0 to 9, and not only the ranks of members. A
        // code added after the last one has to move the upper bound too.
        kAllianceRankFIRST = kAllianceRankLeader,
        kAllianceRankLAST = kAllianceRankRejected,
    };
    enum Privacy : int { kIsPrivateNo = 0, kIsPrivateYes = 1 };
    /// Chooses the message box for an error.
    enum RequestKind : int {
        // This kind has no branch of its own in showErrorBox: it gets the alliance box because
        // neither challenge case applies.
        kAllianceRequestAlliance = 1,
        kAllianceRequestChallenge = 2,
        kAllianceRequestChallengeMap = 3
    };
    enum ChallengeStatus : int {
        kChallengeStatusNone = 0,
        kChallengeStatusRegistrationOpen = 1,
        kChallengeStatusRegistered = 2,
        kChallengeStatusMatchmaking = 3,
        kChallengeStatusActive = 4,
        kChallengeStatusClosing = 5,
        kChallengeStatusEnded = 6,
    };
    enum ChallengeBattleResult : int { kChallengeBattleResultVictory = 1, kChallengeBattleResultLoss = 2 };
    enum ShowChallengeMap : int {
        kShowChallengeMapNormal = 0,
        kShowChallengeMapShowPlanetInfo = 1,
        kShowChallengeMapPostBattle = 2
    };

    /// The ranks that have a name, and the keys of those names.
    static constexpr std::array<int, 5> kAllianceRanks = {
        kAllianceRankRequested, kAllianceRankCadet, kAllianceRankLieutenant, kAllianceRankCaptain, kAllianceRankLeader};
    // Runs parallel to kAllianceRanks, so both arrays must keep the same order and length. A rank
    // code is not an index here: captain has code 1 but stands at index 3, so a name is found by
    // first finding the position of the code in kAllianceRanks.
    static constexpr std::array<const char*, 5> kAllianceRankNames = {"alliance_rank_pending", "alliance_rank_cadet",
                                                                      "alliance_rank_lieutenant",
                                                                      "alliance_rank_captain", "alliance_rank_leader"};

    static constexpr int kAllianceNameMaxLength = 16;
    static constexpr int kAllianceDescriptionMaxLength = 26;
    static constexpr int kAllianceMemberLimit = 50;
    static constexpr int kJoinRequestStatePollPeriodSeconds = 60;

    static constexpr char SORT_FILTER_TOP[] = "top";
    static constexpr char SORT_FILTER_JOIN[] = "join";
    /// Followed by the text to search for.
    static constexpr char SORT_FILTER_SEARCH[] = "search~";

    static constexpr int kChallengeNumRewardTiers = 8;
    static constexpr int kChallengeMaxRarityOrder = 8;
    static constexpr int kChallengeMaxSpaceshipLevel = 10;
    static constexpr int kChallengeMaxPlanets = 100;
    static constexpr int kChallengeMaxPlayerDataAgeSeconds = 300;
    static constexpr int kChallengeMinMembers = 8;
    static constexpr int kChallengeMatchmakingHistoryLength = 2;
    static constexpr int kChallengeCheckPetAvailability = 1;
    static constexpr int kChallengeMinSecondsSinceLastAttack = 0;
    static constexpr int kChallengePointsHoldPlanetPeriodMinutes = 60;
    static constexpr int kChallengePointsHoldPlanetPeriodPoints = 1;
    static constexpr int kChallengePointsHoldPlanetPeriodPointsMax = 4;
    static constexpr int kChallengePointsHoldPlanetMetaPeriodCount = 6;
    static constexpr bool kChallengePreselectChallengePets = false;
    /// For a planet of one, two and three stars.
    static constexpr std::array<int, 3> kChallengePointsCaptureNeutralPlanet = {3, 5, 10};
    static constexpr char kChallengeRarityOrderGlue[] = " ";
    static constexpr char kChallengeSpaceshipGlue[] = " ";
    static constexpr char kChallengeNamespace[] = "default";
};

}  // namespace driftkin
