#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// A member's place in an alliance.
struct AllianceSeat {
    int allianceId = 0;
    /// 0 leader, 1 captain, and so on down to 4; a lower number is a higher rank.
    int rank = 0;
};

/// What the alliance challenges need to know of the alliances. The alliance feature, which keeps the members, provides
/// it as it registers; until it does, nobody belongs to any alliance.
struct AllianceRoster {
    /// Null for a player who is no member of any alliance.
    std::optional<AllianceSeat> (*seatOf)(Context& context, std::int64_t playerId) = nullptr;
    /// The members of an alliance, leaders and captains included, in a stable order.
    std::vector<std::int64_t> (*membersOf)(Context& context, int allianceId) = nullptr;
};

void setAllianceRoster(const AllianceRoster& roster);

/// The challenge's share of an alliance's record, under the names of the alliance replies: "status",
/// "active_challenge_id", "challenges_won" and "challenges_lost". Brings the alliance's challenge up to date first.
ValueMap challengeFieldsOfAlliance(Context& context, int allianceId);

/// Adds "rewardChallengeState" to a reply about the player's alliance while the player has the reward of an ended
/// challenge still to claim.
void addRewardChallengeState(Context& context, std::int64_t playerId, ValueMap& reply);

/// One side of a challenge that is being fought, with its opponent and the points that each has banked.
struct ChallengeRival {
    int allianceId = 0;
    int opponentId = 0;
    int points = 0;
    int opponentPoints = 0;
};

/// Both sides of every challenge now being fought, in the order the challenges were made.
std::vector<ChallengeRival> challengeRivals(Context& context);

/// The planets that the other side took from members of the alliance since that time, newest first: "planetId",
/// "planetName", "victimId", "thiefId", "time".
ValueList challengeTheftsOf(Context& context, int allianceId, std::int64_t since);

}  // namespace driftkin::server
