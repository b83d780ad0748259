// Settling a battle: the attacker's report read against what the battle can have, what a raid moves between the
// two saves, and a defence or a loss counted when no report came.

#include "server/raids/LunarAtStake.h"
#include "server/raids/RaidBattles.h"
#include "server/raids/RaidRules.h"
#include "server/raids/Raids.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"

namespace driftkin::server {
namespace {

using namespace raidrules;
using raids::kLongestRaidSeconds;
using namespace raidbattles;

/// A replay larger than this is not kept.
constexpr std::size_t kMostRecordLength = 512 * 1024;

// ---- Settling a battle ----

/// A figure of a report, 0 when it is missing. A report is refused whole for one that is not a finite number, lies
/// outside its range, or is not whole when it counts something.
double figure(const Value& report, const char* key, double low, double high, bool whole) {
    if (!report.has(key)) return 0;
    const double value = report[key].asNumber();
    if (!std::isfinite(value) || value < low || value > high || (whole && std::trunc(value) != value)) {
        throw Refusal(fmt::format("the report's {} is not one that a battle can have", key));
    }
    return value;
}

/// The lunar at stake in a raid: the more of what its start fixed and what the rule gives now, since a level that the
/// attacker reached just before the raid may reach the server only with an upload after the raid's registration.
int lunarAtStake(Context& call, const Value& battle) {
    const int now = mostLunarAtStake(call, battle["attacker_id"].asInt64(), battle["defender_id"].asInt64(),
                                     battle["battle_time"].asInt64());
    return std::max(battle["lunar_at_stake"].asInt(), now);
}

/// Lunar by which the game's own count of a habitat's harvest, whole for each habitat, may differ from the server's.
constexpr double kHabitatRoundingLunar = 2;

/// The game takes a raid's lunar from the habitats first and the rest from the vaults. A raid that took from the
/// vaults took all that the habitats held and reports no share; otherwise it reports what the habitats hold after it as
/// a share of the capacity of those with a beast at work, none when none has. A habitat whose beasts' work is paused
/// counts in what they hold but not in that capacity, so the share may lie beyond the whole. What the habitats held
/// lies between what their beasts have made at the least by the raid's start and their capacity.
void requireHabitatsAsLeft(Context& call, const Value& battle, const Result& result) {
    const HabitatLunar habitats =
        habitatLunarAtLeast(call, battle["defender_id"].asInt64(), battle["battle_time"].asInt64());
    const double fromHabitats = result.lunarStolen - result.shipStolen;
    const double slack = kHabitatRoundingLunar * (habitats.habitats + 1);
    if (result.habitatPercent > 0 && (result.shipStolen > 0 || habitats.workingCapacity == 0)) {
        throw Refusal("a share of the habitats that the raid cannot have left");
    }
    // What the habitats held before the raid, by the report; with no share it is more than the raid took from them
    // only when none was taken from the vaults.
    const double held = result.habitatPercent * habitats.workingCapacity + fromHabitats;
    if (held > habitats.capacity + slack) throw Refusal("the habitats left fuller than they can be");
    // A report that takes nothing from the habitats leaves them as they are.
    if (fromHabitats <= 0) return;
    const bool heldIsKnown = result.shipStolen > 0 || habitats.workingCapacity > 0;
    if (heldIsKnown && held < habitats.lunar - slack) {
        throw Refusal("the habitats left emptier than what the raid took from them");
    }
}

Result readReport(Context& call, const Value& battle, const Value& report) {
    constexpr double kMostCounted = std::numeric_limits<int>::max();
    Result result;
    result.stars = static_cast<std::uint32_t>(figure(report, "starRating", 0, kMostCounted, true));
    if (!medals::isPossibleRating(result.stars)) throw Refusal("no battle ends with those stars");
    const double lunarStolen = figure(report, "lunarStolen", 0, kMostCounted, true);
    result.shipStolen = figure(report, "shipStolen", 0, lunarStolen, true);
    result.habitatPercent = figure(report, "habitatPercent", 0, kMostCounted, false);
    figure(report, "lunarPercent", 0, 1, false);
    if (!isRaid(battle["battle_type"].asInt())) return result;
    if (lunarStolen > lunarAtStake(call, battle)) throw Refusal("more lunar than the raid had at stake");
    result.lunarStolen = static_cast<int>(lunarStolen);
    const double bonus = figure(report, "lunarBonus", 0, kMostCounted, true);
    if (result.stars > 0) result.lunarBonus = static_cast<int>(bonus);
    requireHabitatsAsLeft(call, battle, result);
    return result;
}

/// What the attacker took moves from the defender's save: vaults first as reported, then the habitats' share.
void takeFromDefender(Context& call, const Value& battle, const Result& result) {
    const std::int64_t defenderId = battle["defender_id"].asInt64();
    const Value save = call.saves.record(defenderId);
    if (save.isNull()) return;
    const double vaults = std::max(0.0, save["currency"].asNumber());
    const double fromVaults = std::min({result.shipStolen, vaults, static_cast<double>(result.lunarStolen)});
    const int medalChange =
        medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), result.stars, false);
    ValueMap changes{{"medals", std::max(0, save["medals"].asInt() + medalChange)}};
    if (fromVaults > 0) changes.set("currency", vaults - fromVaults);
    // The habitats take the report's own share of the haul, whatever the vaults still held.
    if (result.lunarStolen > result.shipStolen) {
        changes.set("habitatPercent", result.habitatPercent);
        changes.set("habitatTimestamp", static_cast<int>(call.now));
    }
    call.saves.setFields(defenderId, {}, changes);
    // A game of the defender's that still holds a session would write its own figures over these, also one that has
    // been quiet for longer than a player counts as playing (sent to the background, which is when it may be raided):
    // every session of the defender's must load the save again before it uploads.
    call.players.requireReload(defenderId);
}

/// The medals of a defence won go into the defender's save with its settlement, so that a game that ends before its
/// next upload keeps them. The game adds the same medals itself, by the same rule, and uploads the same figure.
void creditDefence(Context& call, const Value& battle) {
    const std::int64_t defenderId = battle["defender_id"].asInt64();
    const Value save = call.saves.record(defenderId);
    if (save.isNull()) return;
    const int gain = medals::rankChange(battle["defender_medals"].asInt(), battle["attacker_medals"].asInt(), true);
    call.saves.setFields(defenderId, {}, ValueMap{{"medals", std::max(0, save["medals"].asInt() + gain)}});
}

}  // namespace

namespace raidbattles {

/// A raid that its attacker never reported, once the report can no longer come, counts as a defence won. Its record
/// is then the two parties as they set out, so that both sides' logs show whose beasts met and why nothing replays.
void finalizeAsDefence(Context& context, const Value& battle) {
    context.db.run("UPDATE raid_battles SET finalized = 1, record = COALESCE(parties, record) WHERE id = ?",
                   battle["id"]);
}

/// As `finalizeAsDefence`, with the defence's medals credited to the defender's save.
void settleAsDefence(Context& context, const Value& battle) {
    finalizeAsDefence(context, battle);
    creditDefence(context, battle);
}

/// The attacker's game has counted its side of the battle, by its results or as lost.
void countAttackersSide(Context& context, const Value& battle) {
    context.db.run("UPDATE raid_battles SET attacker_counted = 1 WHERE id = ?", battle["id"]);
}

/// The attacker's report settles the battle: its result is kept, and a raid moves what it took and the defender's
/// medals. A report without a record is that of a raid whose game closed during the battle, given by its next start:
/// its record is then the two parties as they set out, as for a raid that was never reported. Gives the result taken.
Result settleByAttacker(Context& context, const Value& battle, const Value& report) {
    const Result result = readReport(context, battle, report);
    if (!report.has("recordString")) {
        context.db.run(
            "UPDATE raid_battles SET star_rating = ?, lunar_stolen = ?, lunar_bonus = ?, "
            "record = COALESCE(parties, record), finalized = 1 WHERE id = ?",
            result.stars, result.lunarStolen, result.lunarBonus, battle["id"]);
    } else {
        std::string record = report["recordString"].asText();
        if (record.size() > kMostRecordLength) record.clear();
        context.db.run(
            "UPDATE raid_battles SET star_rating = ?, lunar_stolen = ?, lunar_bonus = ?, record = ?, finalized = 1 "
            "WHERE id = ?",
            result.stars, result.lunarStolen, result.lunarBonus, record, battle["id"]);
    }
    countAttackersSide(context, battle);
    if (isRaid(battle["battle_type"].asInt())) {
        takeFromDefender(context, battle, result);
        releaseTheRaidsHold(context, battle);
    }
    return result;
}

/// Whether another raid on the raid's defender has started since it began, and so was staked on the same lunar.
bool anotherRaidStartedSince(Context& context, const Value& battle) {
    return !context.db
                .value("SELECT 1 FROM raid_battles WHERE defender_id = ? AND battle_type IN (?, ?) AND id > ?",
                       battle["defender_id"], int{kBattleTypePvp}, int{kBattleTypeRevenge}, battle["id"])
                .isNull();
}

/// The player's devices count the raid lost: its battle, unless settled already or left to be settled as one never
/// reported, is settled so, without a record.
void settleAsLost(Context& context, const Value& battle) {
    const bool timeIsOver = battle["battle_time"].asInt64() + kLongestRaidSeconds <= context.now;
    const bool leftUnsettled =
        timeIsOver && isRaid(battle["battle_type"].asInt()) && anotherRaidStartedSince(context, battle);
    if (!battle["finalized"].asBool() && !leftUnsettled) {
        settleByAttacker(context, battle, ValueMap{{"starRating", 0}, {"lunarStolen", 0}});
    }
    countAttackersSide(context, battle);
}

}  // namespace raidbattles

std::int64_t raidAtOnce(Context& context, std::int64_t attackerId, std::int64_t defenderId, const Value& report) {
    hold(context, defenderId, attackerId);
    const Value atStake = mostLunarAtStake(context, attackerId, defenderId, context.now);
    const std::int64_t battleId = registerBattle(context, kBattleTypePvp, attackerId, defenderId, atStake);
    const Value battle = context.db.row("SELECT * FROM raid_battles WHERE id = ?", battleId);
    const Result result = settleByAttacker(context, battle, report);
    // No game of the attacker's applies its own side of the medals, nor counts the lunar taken into the total by which
    // the boards rank raiders.
    const int gain =
        medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), result.stars, true);
    const double taken = context.saves.record(attackerId)["totalLunarJacked"].asNumber();
    context.saves.setFields(attackerId, {},
                            ValueMap{{"medals", std::max(0, defenderOf(context, attackerId).medals + gain)},
                                     {"totalLunarJacked", (std::isfinite(taken) ? taken : 0.0) + result.lunarStolen}});
    return battleId;
}

}  // namespace driftkin::server
