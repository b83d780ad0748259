#pragma once

// What the raids' two halves share: who may be raided and whose homeworld is held, and the calls of the search for
// an opponent, which the raids' registry offers.

#include <cstdint>

#include "server/alliances/Alliances.h"
#include "server/core/Call.h"
#include "wire/RaidTime.h"

namespace driftkin::server::raidrules {

enum BattleType : int {
    kBattleTypePvp = 1,
    kBattleTypeRevenge = 2,
    kBattleTypeChallenge = 3,
    kBattleTypeTournament = 4
};

constexpr int kNobody = 0;
/// Seconds that a viewed homeworld stays held for its viewer, and its owner waits before logging in.
constexpr std::int64_t kViewSeconds = 150;
/// A report that a failing connection holds back longer than the longest raid still counts while no other raid has
/// started on the defender and the defender has not settled the raid.
using raids::kLongestRaidSeconds;
/// A player whose game has spoken to the server this recently is playing, and cannot be raided meanwhile. The
/// players that the server keeps itself never are.
constexpr std::int64_t kPlayingSeconds = 180;

bool isRaid(int type);

struct Defender {
    int medals = 0;
    int level = 1;
    std::int64_t allianceId = kNoAllianceId;
    std::int64_t shieldEnd = 0;
    bool hasParty = false;
};

Defender defenderOf(Context& context, std::int64_t playerId);
bool isShielded(Context& context, const Defender& defender);
bool isPlaying(Context& context, std::int64_t playerId);
/// Who holds the player's homeworld in view right now; `kNobody` when nobody does.
std::int64_t viewerOf(Context& context, std::int64_t playerId);
/// Whether a raid on the player has started and may still be reported. One raid at a time: another would be staked
/// on the same lunar.
bool isUnderRaid(Context& context, std::int64_t playerId);
void hold(Context& context, std::int64_t defenderId, std::int64_t attackerId);
void hold(Call& call, std::int64_t defenderId);
void release(Context& context, std::int64_t defenderId, std::int64_t attackerId);
/// A settled raid lets go of the hold that its own view and start made. A view of the same homeworld since its start,
/// by another device of the attacker's account while the report was held back, keeps its hold for the raid it leads to.
void releaseTheRaidsHold(Context& context, const Value& battle);

/// Whether the attacker may raid the defender now, leaving aside whether the defender's game is running.
bool mayBeRaidedWhatever(Context& context, std::int64_t defenderId, std::int64_t attackerId, const Defender& attacker,
                         const Defender& defender);
/// The newest raid of that player on the caller that has not been revenged yet.
Value revengeableRaid(Call& call, std::int64_t attackerId);

// The search's calls.
ValueList getRandomPvpOpponent(Call& call, int attempt, const Value& excludedIds);
void setFinishedViewTime(Call& call, std::int64_t playerId);
ValueList getLastViewTime(Call& call);
ValueList checkPvp(Call& call, std::int64_t playerId);

}  // namespace driftkin::server::raidrules
