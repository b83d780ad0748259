// Raids of the server's own players on the players who come back to the game, so that a player alone on the server
// meets the defence log, the report of a raid on return, and revenge. Nothing runs on a timer: a raid is made when
// its defender's game logs in or resumes after a time away, before it loads anything, and it is settled as a game's
// own report settles a raid.

#include "platform/core/Log.h"
#include "server/raids/LunarAtStake.h"
#include "server/raids/Raids.h"
#include "server/residents/Residents.h"
#include "wire/Medals.h"
#include "wire/SeededDraw.h"

namespace driftkin::server {
namespace {

/// A player who has been away this long may find that one of them raided the homeworld meanwhile.
constexpr std::int64_t kAwayBeforeARaid = 10 * 60;
/// And no more often than this.
constexpr std::int64_t kBetweenRaids = 30 * 60;
/// The star bits of a raid won: won, and in time. The whole treasure is never taken.
constexpr std::uint32_t kStarsOfAWin = 1 | 4;

/// Spreads the seeds of two defenders raided at the same second.
constexpr std::int64_t kSeedPerPlayer = 7919;

int medalsOf(Context& context, std::int64_t playerId) {
    return context.saves.record(playerId)["medals"].asInt();
}

/// Whether the raider wins: drawn with the odds that the medals give, from a seed of the defender and the time.
bool raiderWins(Context& context, std::int64_t raiderId, std::int64_t defenderId) {
    auto seed = static_cast<std::uint32_t>((defenderId * kSeedPerPlayer + context.now) % seeded::kModulus);
    if (seed == 0) seed = 1;
    for (int step = 0; step < seeded::kSpinSteps; ++step) seed = seeded::next(seed);
    return seeded::toFraction(seed) < medals::winChance(medalsOf(context, raiderId), medalsOf(context, defenderId));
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

void raidOnArrival(Context& context, std::int64_t playerId) {
    if (isResident(context, playerId) || context.saves.record(playerId).isNull()) return;
    if (context.players.lastActive(playerId) > context.now - kAwayBeforeARaid) return;
    const Value last = lastResidentRaid(context, playerId);
    if (!last.isNull() && last["battle_time"].asInt64() > context.now - kBetweenRaids) return;
    const std::int64_t raider = raiderOf(context, playerId, last["attacker_id"].asInt64());
    if (raider == 0) return;

    const bool won = raiderWins(context, raider, playerId);
    const int lunar = won ? lunarFromVaultsAtStake(context, raider, playerId) : 0;
    const ValueMap report{
        {"starRating", won ? kStarsOfAWin : 0U}, {"lunarStolen", lunar}, {"shipStolen", lunar}, {"habitatPercent", 0}};
    // A raid that the settlement refuses leaves nothing behind, and the player's log-in goes on as if none came.
    try {
        context.db.atomically([&] { raidAtOnce(context, raider, playerId, report); });
    } catch (const Refusal& refusal) {
        Log::line(fmt::format("Server: a raid of resident {} on player {} was refused: {}", raider, playerId,
                              refusal.what()));
        return;
    }
    // A game that comes back to its session holds the save as it was, and must load it again.
    context.players.requireReload(playerId);
}

}  // namespace

void registerResidentRaids(Registry& registry) {
    registry.onArrival(&raidOnArrival);
}

}  // namespace driftkin::server
