// Raids of the server's own players, so that a player alone on the server meets the defence log, the report of a
// raid, and revenge. Nothing runs on a timer: a raid is made when its defender's game logs in or resumes after a time
// away, before it loads anything, or when a game in play asks whether one comes now (it asks only on the homeworld,
// outside battles and the tutorial, while the player has nothing under way there). Either is settled as a game's own
// report settles a raid.

#include "platform/core/Log.h"
#include "server/raids/LunarAtStake.h"
#include "server/raids/Raids.h"
#include "server/residents/PartyPower.h"
#include "server/residents/Residents.h"
#include "wire/SeededDraw.h"

namespace driftkin::server {
namespace {

/// A player who has been away this long may find that one of them raided the homeworld meanwhile.
constexpr std::int64_t kAwayBeforeARaid = 10 * 60;
/// And no more often than this.
constexpr std::int64_t kBetweenRaids = 30 * 60;
/// A player who keeps playing is raided once the account is this old, which a new player reaches within the first
/// hour, and no sooner: the first minutes are for learning the game.
constexpr std::int64_t kPlayBeforeARaid = 20 * 60;
/// Then again no sooner than this after their last raid, so that an hour of play sees one or two.
constexpr std::int64_t kBetweenRaidsInPlay = 45 * 60;
/// Nor sooner than this after the level at which raids open: a player who has just reached it meets the raid screen
/// and raids of their own first, rather than a raid that reloads the game within the minute.
constexpr std::int64_t kRaidableBeforeARaidInPlay = 15 * 60;
constexpr char kPvpUnlockLevel[] = "pvpUnlockPlayerLevel";
/// The star bits of a raid won: won, and in time. The whole treasure is never taken.
constexpr std::uint32_t kStarsOfAWin = 1 | 4;

/// Spreads the seeds of two defenders raided at the same second.
constexpr std::int64_t kSeedPerPlayer = 7919;

int medalsOf(Context& context, std::int64_t playerId) {
    return context.saves.record(playerId)["medals"].asInt();
}

/// Whether the raider wins: drawn with the odds that the two parties' power gives, as a battle between them would go,
/// from a seed of the defender and the time. (Medals say how a player has fared, not what the parties can do.)
bool raiderWins(Context& context, std::int64_t raiderId, std::int64_t defenderId) {
    auto seed = static_cast<std::uint32_t>((defenderId * kSeedPerPlayer + context.now) % seeded::kModulus);
    if (seed == 0) seed = 1;
    for (int step = 0; step < seeded::kSpinSteps; ++step) seed = seeded::next(seed);
    return seeded::toFraction(seed) <
           raidWinChanceByPower(partyPower(context, raiderId), partyPower(context, defenderId));
}

/// The newest raid of a resident on the player, if any.
Value lastResidentRaid(Context& context, std::int64_t playerId) {
    return context.db.row(
        "SELECT attacker_id, battle_time FROM raid_battles WHERE defender_id = ? AND battle_type = 1 "
        "AND attacker_id IN (SELECT player_id FROM residents) ORDER BY battle_time DESC, id DESC LIMIT 1",
        playerId);
}

/// The resident nearest in medals who may raid the player now; the last raider only when nobody else may.
std::int64_t raiderOf(Context& context, std::int64_t playerId, std::int64_t lastRaider) {
    const int medals = medalsOf(context, playerId);
    std::int64_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    bool lastMay = false;
    for (const std::int64_t resident : residentIds(context)) {
        if (!mayRaidNow(context, resident, playerId)) continue;
        const int distance = std::abs(medalsOf(context, resident) - medals);
        if (resident == lastRaider) {
            lastMay = true;
        } else if (distance < bestDistance) {
            best = resident;
            bestDistance = distance;
        }
    }
    return best == 0 && lastMay ? lastRaider : best;
}

/// Whether the newest raid of a resident on the player came less than that long ago.
bool raidedWithin(Context& context, const Value& last, std::int64_t seconds) {
    return !last.isNull() && last["battle_time"].asInt64() > context.now - seconds;
}

/// The players whom they raid: any but themselves, once the player has a save.
bool mayBeRaidedByResidents(Context& context, std::int64_t playerId) {
    return !isResident(context, playerId) && !context.saves.record(playerId).isNull();
}

/// Settles a raid of the fittest resident on the player, by the rules of any raid; false when none may raid now or the
/// settlement refuses it, which leaves nothing behind. The player's game must then load the save again.
bool raid(Context& context, std::int64_t playerId, const Value& last) {
    const std::int64_t raider = raiderOf(context, playerId, last["attacker_id"].asInt64());
    if (raider == 0) return false;

    const bool won = raiderWins(context, raider, playerId);
    const int lunar = won ? lunarFromVaultsAtStake(context, raider, playerId) : 0;
    // The record names the parties, so that the defence log shows whose beasts came; there is nothing to replay.
    const ValueMap report{{"starRating", won ? kStarsOfAWin : 0U},
                          {"lunarStolen", lunar},
                          {"shipStolen", lunar},
                          {"habitatPercent", 0},
                          {"recordString", partiesRecord(context, raider, playerId)}};
    try {
        context.db.atomically([&] { raidAtOnce(context, raider, playerId, report); });
    } catch (const Refusal& refusal) {
        Log::line(fmt::format("Server: a raid of resident {} on player {} was refused: {}", raider, playerId,
                              refusal.what()));
        return false;
    }
    context.players.requireReload(playerId);
    return true;
}

/// Whether the player has stood at the level at which raids open for a while, as far as the server has seen: from
/// the first time that it was asked about the player at that level, which a game on the homeworld does every minute.
bool raidableForAWhile(Context& context, std::int64_t playerId) {
    const Value level = context.saves.record(playerId)["level"];
    if ((level.isNull() ? 1 : level.asInt()) < context.data.tuning(kPvpUnlockLevel)) return false;
    context.db.run("INSERT OR IGNORE INTO resident_raid_waits (player_id, raidable_since) VALUES (?, ?)", playerId,
                   context.now);
    return context.db.value("SELECT raidable_since FROM resident_raid_waits WHERE player_id = ?", playerId).asInt64() <=
           context.now - kRaidableBeforeARaidInPlay;
}

/// A game that comes back to its session holds the save as it was, and loads it again after a raid.
void raidOnArrival(Context& context, std::int64_t playerId) {
    if (!mayBeRaidedByResidents(context, playerId)) return;
    // The time away is pause enough: the wait that play asks for starts here all the same.
    raidableForAWhile(context, playerId);
    if (context.players.lastActive(playerId) > context.now - kAwayBeforeARaid) return;
    const Value last = lastResidentRaid(context, playerId);
    if (raidedWithin(context, last, kBetweenRaids)) return;
    raid(context, playerId, last);
}

/// The game of a player who plays on asks now and then. The answer says whether a raid came, and then the session is
/// stale: the game loads the save again, as after a raid of another player that settles while its defender plays.
ValueList residentRaidWhilePlaying(Call& call) {
    if (!mayBeRaidedByResidents(call, call.playerId)) return listOf(false);
    const bool raidableLongEnough = raidableForAWhile(call, call.playerId);
    if (!raidableLongEnough || call.players.createdAt(call.playerId) > call.now - kPlayBeforeARaid)
        return listOf(false);
    const Value last = lastResidentRaid(call, call.playerId);
    if (raidedWithin(call, last, kBetweenRaidsInPlay)) return listOf(false);
    return listOf(raid(call, call.playerId, last));
}

}  // namespace

void registerResidentRaids(Registry& registry) {
    registry.onArrival(&raidOnArrival);
    registry.add("residentRaidWhilePlaying", &residentRaidWhilePlaying);
}

}  // namespace driftkin::server
