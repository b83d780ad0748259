// Raids of the server's own players on the players who come back to the game, so that a player alone on the server
// meets the defence log, the report of a raid on return, and revenge. Nothing runs on a timer: a raid is made when
// its defender's game logs in or resumes after a time away, before it loads anything, and it is settled as a game's
// own report settles a raid.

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

// What a haul can be, as the tuning table gives it to the game: a share of the vaults, no more than a cap that grows
// with the lower of the two levels above a base level, and nothing when only a few lunar would come of it.
constexpr char kJackSources[] = "lunarJackSources";
constexpr std::size_t kJackSourceStorage = 1;
constexpr char kJackCap[] = "lunarJackCap";
constexpr int kJackCapBaseLevel = 5;
constexpr int kMinJackAmount = 3;

struct Side {
    int medals = 0;
    int level = 1;
    double vaults = 0;
};

Side sideOf(Context& context, std::int64_t playerId) {
    const Value save = context.saves.record(playerId);
    return {.medals = save["medals"].asInt(),
            .level = save["level"].isNull() ? 1 : save["level"].asInt(),
            .vaults = std::max(0.0, save["currency"].asNumber())};
}

int haul(Context& context, const Side& raider, const Side& defender) {
    const double share = context.data.tuning(kJackSources, kJackSourceStorage, 0);
    const int level = std::min(raider.level, defender.level);
    const double cap = context.data.tuning(kJackCap, 0, 0) *
                           std::pow(std::max(level - kJackCapBaseLevel, 0), context.data.tuning(kJackCap, 0, 1)) +
                       context.data.tuning(kJackCap, 0, 2);
    const double amount = std::min(std::floor(defender.vaults * share), std::trunc(cap));
    return amount < kMinJackAmount ? 0 : static_cast<int>(amount);
}

/// Whether the raider wins: drawn with the odds that the medals give, from a seed of the defender and the time.
bool raiderWins(Context& context, std::int64_t defenderId, const Side& raider, const Side& defender) {
    auto seed = static_cast<std::uint32_t>((defenderId * 7919 + context.now) % seeded::kModulus);
    if (seed == 0) seed = 1;
    for (int step = 0; step < seeded::kSpinSteps; ++step) seed = seeded::next(seed);
    return seeded::toFraction(seed) < medals::winChance(raider.medals, defender.medals);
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
    const int medals = sideOf(context, playerId).medals;
    std::int64_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    bool lastMay = false;
    for (const std::int64_t resident : residentIds(context)) {
        if (!mayRaidNow(context, resident, playerId)) continue;
        const int distance = std::abs(sideOf(context, resident).medals - medals);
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

    const Side attacker = sideOf(context, raider);
    const Side defender = sideOf(context, playerId);
    const bool won = raiderWins(context, playerId, attacker, defender);
    const int lunar = won ? std::min(haul(context, attacker, defender), lunarAtStakeNow(context, raider, playerId)) : 0;
    raidAtOnce(context, raider, playerId,
               ValueMap{{"starRating", won ? kStarsOfAWin : 0U},
                        {"lunarStolen", lunar},
                        {"shipStolen", lunar},
                        {"habitatPercent", 0}});
    // A game that comes back to its session holds the save as it was, and must load it again.
    context.players.requireReload(playerId);
}

}  // namespace

void registerResidentRaids(Registry& registry) {
    registry.onArrival(&raidOnArrival);
}

}  // namespace driftkin::server
