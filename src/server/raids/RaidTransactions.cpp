// Raids on stored homeworlds: the battles that the server registers, settles and keeps for the battle log and its
// replays. Who may be raided and the search for an opponent are in RaidSearch.cpp.

#include <charconv>
#include <optional>
#include <set>

#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/raids/BattleRecords.h"
#include "server/raids/LunarAtStake.h"
#include "server/raids/RaidRules.h"
#include "server/raids/Raids.h"
#include "server/residents/PartyPower.h"
#include "server/residents/Residents.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"
#include "wire/SeededDraw.h"

namespace driftkin::server {
namespace {

using namespace raidrules;
using raids::kLongestRaidSeconds;

/// The rows of a battle log.
constexpr int kLogRows = 50;
/// The most battle records asked for at once.
constexpr std::size_t kMostRecordsAsked = 64;
/// A replay larger than this is not kept.
constexpr std::size_t kMostRecordLength = 512 * 1024;
/// A device's mark is a uid, and a raid's is one with a time; longer is neither.
constexpr std::size_t kMostMarkLength = 80;
/// The fields of the save that mark a raid under way, and what it would cost lost, with what each holds unmarked.
const std::pair<const char*, Value> kMarkFields[] = {
    {"pvpBattleOpen", false}, {"pvpBattleDevice", ""}, {"pvpBattleSts", 0}, {"pvpBattleId", 0}, {"pvpMedalRisk", 0}};
/// Where a mark taken from the save holds the raid's own mark, and whether nothing has counted that raid yet.
constexpr char kMarkedRaid[] = "raid";
constexpr char kMarkUncounted[] = "uncounted";

// ---- Registering a battle ----

/// The battle's row, with both sides' medals as they stand at its start and the lunar that a raid has at stake. A
/// raid also keeps the two parties as they set out, which its log row shows should its attacker never report it.
std::int64_t registerBattle(Context& context, int type, std::int64_t attackerId, std::int64_t defenderId,
                            const Value& atStake) {
    const int attackerMedals = defenderOf(context, attackerId).medals;
    const int defenderMedals = context.players.exists(defenderId) ? defenderOf(context, defenderId).medals : 0;
    const Value parties =
        isRaid(type) ? Value(partiesRecord(context, attackerId, defenderId, protocol::kUnfinishedBattleRecordVersion))
                     : Value();
    return context.db.insert(R"(
        INSERT INTO raid_battles (battle_type, attacker_id, defender_id, attacker_medals, defender_medals, battle_time,
                                  lunar_at_stake, parties)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?))",
                             type, attackerId, defenderId, attackerMedals, defenderMedals, context.now, atStake,
                             parties);
}

/// A text of a request that names a device or a raid, and is no longer than those.
std::string markOf(const Value& report, const char* key) {
    if (!report[key].isText() || report[key].asText().empty() || report[key].asText().size() > kMostMarkLength) {
        throw Refusal(fmt::format("the report's {} is not the mark of one", key));
    }
    return report[key].asText();
}

/// When the caller's hold on the player's homeworld began; null when the caller holds none.
Value heldSince(Call& call, std::int64_t playerId) {
    return call.db.value("SELECT viewed_at FROM raid_views WHERE defender_id = ? AND attacker_id = ? AND viewed_at > ?",
                         playerId, call.playerId, call.now - kViewSeconds);
}

/// The device and the start that a raid's mark names: the device's own mark, then "@" and when the raid began.
std::optional<std::pair<std::string, std::uint32_t>> partsOfMark(const std::string& raid) {
    const std::size_t at = raid.rfind('@');
    if (at == std::string::npos || at == 0) return std::nullopt;
    std::uint32_t startedAt = 0;
    const char* first = raid.data() + at + 1;
    const char* last = raid.data() + raid.size();
    const auto [end, error] = std::from_chars(first, last, startedAt);
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return std::pair{raid.substr(0, at), startedAt};
}

/// The raid that a stored save marks under way, by its mark; empty when it marks none, or only as a game before the
/// marks named a device does.
std::string raidMarkedIn(const Value& save) {
    if (!save["pvpBattleOpen"].asBool() || !save["pvpBattleDevice"].isText()) return {};
    const std::string& device = save["pvpBattleDevice"].asText();
    return device.empty() ? std::string() : fmt::format("{}@{}", device, save["pvpBattleSts"].asUint());
}

/// Whether the server holds a raid of the player's by that mark that neither its results nor a loss have counted on
/// the player's side yet: only the save's mark of it has a start count it lost.
bool isUncounted(Context& context, std::int64_t attackerId, const std::string& raid) {
    return !context.db
                .value(R"(
        SELECT 1 FROM raid_battles
        WHERE attacker_id = ? AND raid = ? AND battle_type IN (?, ?) AND attacker_counted = 0
          AND NOT EXISTS (SELECT 1 FROM raid_losses WHERE attacker_id = ? AND raid = ?))",
                       attackerId, raid, int{kBattleTypePvp}, int{kBattleTypeRevenge}, attackerId, raid)
                .isNull();
}

/// Whether a raid of the player's by that mark counts already on the player's side: a loss of it was taken, or the
/// server holds its battle counted by its results.
bool isCounted(Context& context, std::int64_t attackerId, const std::string& raid) {
    return !context.db
                .value(R"(
        SELECT 1 FROM raid_losses WHERE attacker_id = ? AND raid = ?
        UNION ALL SELECT 1 FROM raid_battles WHERE attacker_id = ? AND raid = ? AND attacker_counted = 1)",
                       attackerId, raid, attackerId, raid)
                .isNull();
}

/// The attacker's stored save marks the raid under way from the step that registers its battle: a game killed before
/// its own upload of the mark reached the server then counts the raid lost at its next start, as the server, which
/// holds the battle, counts it. A save that holds the mark already keeps the medals at risk that its game wrote; one
/// that does not is given those that the defeat costs by the medals that the battle was registered with. The game's
/// own upload of the mark, when it comes after this step, writes the game's figures over these: its risk (by the
/// defender's medals as the game loaded them) and a battle of -1 until its answer came. Either stands for the same
/// raid: a start that finds it reports the loss by the mark, which finds the battle, and charges the save's risk.
void markTheRaidInTheSave(Context& context, std::int64_t attackerId, std::int64_t battleId, const std::string& raid) {
    const auto parts = partsOfMark(raid);
    const Value save = context.saves.record(attackerId);
    if (!parts || save.isNull()) return;
    const auto& [device, startedAt] = *parts;
    ValueMap fields{{"pvpBattleId", battleId}};
    const bool marked = save["pvpBattleOpen"].asBool() && save["pvpBattleDevice"].isText() &&
                        save["pvpBattleDevice"].asText() == device && save["pvpBattleSts"].asNumber() == startedAt;
    if (!marked) {
        const Value battle = context.db.row("SELECT * FROM raid_battles WHERE id = ?", battleId);
        fields.set("pvpBattleOpen", true);
        fields.set("pvpBattleDevice", device);
        fields.set("pvpBattleSts", startedAt);
        fields.set("pvpMedalRisk",
                   medals::rankChange(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), false));
    }
    context.saves.setFields(attackerId, {}, fields);
}

/// The refused registrations that the server keeps for one player: a device fights one raid at a time, and its newest
/// refusal stands for it, so this is room for the devices of one account.
constexpr int kMostRefusalsKept = 4;

/// The answer to a raid's registration that registers no battle. A raid named by its mark keeps the refusal, so that
/// a report of its loss, which a start after a kill sends for the mark that the save still holds, finds that the raid
/// never counted. Only the newest refusal of each device is kept, and those of a few devices.
ValueList noBattleFor(Call& call, const std::string& raid) {
    const auto parts = partsOfMark(raid);
    if (!parts) return listOf(0);
    call.db.run("INSERT OR REPLACE INTO raid_refusals (attacker_id, device, raid, refused_at) VALUES (?, ?, ?, ?)",
                call.playerId, parts->first, raid, call.now);
    call.db.run(R"(
        DELETE FROM raid_refusals WHERE attacker_id = ? AND device NOT IN (
            SELECT device FROM raid_refusals WHERE attacker_id = ? ORDER BY refused_at DESC, rowid DESC LIMIT ?))",
                call.playerId, call.playerId, kMostRefusalsKept);
    return listOf(0);
}

/// A raid needs the defender held by the caller and under no other raid, so that one view makes one raid; a revenge
/// also needs a raid of the defender's on the caller to answer. The lunar that a raid may take is fixed as it starts.
/// Battles of other kinds are only registered. The reply is the battle's id, or 0 for a battle that may not start.
/// A raid's registration may name the raid by its mark (`raid`), which its report may then name alone: the same
/// registration again (its answer lost) is answered with the battle that it registered. A raid registered by its mark
/// is marked in the attacker's save in the same step (`markTheRaidInTheSave`), so that the server never holds a raid
/// that no save of the player's marks, and so counts lost should its game end before reporting it. The save marks one
/// raid at a time, so such a raid is refused while the save marks a raid of another device's that the server holds and
/// nothing has counted yet, whose mark a start of that device needs to count it lost: the answer then says so
/// (`raids::kAnotherRaidUncounted`) and names that raid, so that a game that finds it over counts it lost. A raid of
/// the same device's that the mark names has ended once the device registers another, and its report goes up with
/// the device's uploads: the new mark takes its place.
ValueList initBattle(Call& call, const Value& request) {
    const std::int64_t attackerId = request["attackerId"].asInt64();
    const std::int64_t defenderId = request["defenderId"].asInt64();
    const int type = request.has("battleType") ? request["battleType"].asInt() : int{kBattleTypePvp};
    if (attackerId != call.playerId) throw Refusal("a battle is registered by its attacker");
    if (type < kBattleTypePvp || type > kBattleTypeTournament) throw Refusal("no such kind of battle");
    const std::string raid = isRaid(type) && request.has("raid") ? markOf(request, "raid") : std::string();
    if (!raid.empty() && !partsOfMark(raid)) throw Refusal("the raid's mark names no device and time");
    if (!raid.empty()) {
        const Value registered = call.db.value(
            "SELECT id FROM raid_battles WHERE attacker_id = ? AND defender_id = ? AND raid = ? ORDER BY id DESC",
            attackerId, defenderId, raid);
        if (!registered.isNull()) return listOf(registered);
        if (const Value marked = uncountedRaidMark(call, attackerId);
            !marked.isNull() && partsOfMark(marked[kMarkedRaid].asText())->first != partsOfMark(raid)->first) {
            return listOf(0, raids::kAnotherRaidUncounted, marked);
        }
    }
    Value atStake;
    if (isRaid(type)) {
        if (defenderId == call.playerId || !call.players.exists(defenderId)) return noBattleFor(call, raid);
        const Value shownAt = heldSince(call, defenderId);
        if (shownAt.isNull() || isUnderRaid(call, defenderId)) return noBattleFor(call, raid);
        if (type == kBattleTypeRevenge) {
            const Value revenged = revengeableRaid(call, defenderId);
            if (revenged.isNull()) return noBattleFor(call, raid);
            call.db.run("UPDATE raid_battles SET revenged = 1 WHERE id = ?", revenged);
        }
        atStake = mostLunarAtStake(call, attackerId, defenderId, shownAt.asInt64());
        hold(call, defenderId);
    }
    const std::int64_t battleId = registerBattle(call, type, attackerId, defenderId, atStake);
    if (!raid.empty()) {
        call.db.run("UPDATE raid_battles SET raid = ? WHERE id = ?", raid, battleId);
        markTheRaidInTheSave(call, attackerId, battleId, raid);
    }
    return listOf(battleId);
}

// ---- Settling a battle ----

/// What an attacker reports of a battle, once it is known to be a result that the battle can have.
struct Result {
    std::uint32_t stars = 0;
    int lunarStolen = 0;
    /// What the attacker's game paid on top of the lunar taken for a raid won, kept so that the attacker's log shows
    /// the raid's whole gain as its results did.
    int lunarBonus = 0;
    /// Of the lunar taken, what lay beyond the habitats' and so came from the vaults.
    double shipStolen = 0;
    /// The share of their capacity that the habitats hold after the raid.
    double habitatPercent = 0;
};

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
    // A game that is running would write its own figures over these. The server's own players never play.
    if (isPlaying(call, defenderId)) call.players.requireReload(defenderId);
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

/// The battle of the player's that a report of its results named by that raid's mark; null when none did.
Value battleOfRaid(Context& context, std::int64_t attackerId, const std::string& raid) {
    return context.db.row("SELECT * FROM raid_battles WHERE attacker_id = ? AND raid = ? ORDER BY id DESC LIMIT 1",
                          attackerId, raid);
}

/// A raid that one of the player's devices found never finished, reported lost by that device. The player's devices
/// share one save, and either may find the same raid so (its own, left by a reload, or the other's, begun longer ago
/// than a raid lasts), whether or not it knows the raid's battle: the raid's loss is taken once, for the device that
/// reported it first, and counts on that device only once taken. The same device's report again (a start after a
/// kill) on its own is answered as before, and refused inside a later upload, whose charge the save holds already;
/// the other's is refused, and so is a loss of a battle whose results were reported,
/// whether the report names the battle or only the raid whose mark the results named, and the loss of a raid whose
/// registration registered no battle; the reply to a refusal then says why (`raids::kCountedLost`,
/// `raids::kCountedByItsReport`, `raids::kNoBattle`), which older games do not read, and for which an
/// upload that carries the loss refuses itself whole. The battle, when known and not yet settled, is settled as lost.
ValueList reportLossOfARaid(Call& call, const Value& report) {
    const std::string device = markOf(report, "device");
    const std::string raid = markOf(report, "raid");
    const Value counted =
        call.db.row("SELECT device, charged FROM raid_losses WHERE attacker_id = ? AND raid = ?", call.playerId, raid);
    if (!counted.isNull()) {
        // A loss counted without its charge (results refused as a defeat, whose game charges it with a report of its
        // own) is taken by the first upload that charges it, from either device.
        if (!counted["charged"].asBool() && call.underToken) {
            call.db.run("UPDATE raid_losses SET charged = 1, device = ? WHERE attacker_id = ? AND raid = ?", device,
                        call.playerId, raid);
            return listOf(true);
        }
        // Inside an upload, the same device's loss of a charged loss comes with a charge of its own again, under a
        // new token (the same upload sent again finds its token marked before this runs): the save holds the first
        // charge, so this one is refused as counted, and the game takes it back.
        if (counted["device"].asText() == device && !call.underToken) return listOf(true);
        return listOf(false, raids::kCountedLost);
    }
    const std::int64_t battleId = report["battleId"].asInt64();
    Value battle;
    if (battleId > 0) {
        battle = call.db.row("SELECT * FROM raid_battles WHERE id = ? AND attacker_id = ?", battleId, call.playerId);
        if (battle.isNull()) throw Refusal("no such battle of the caller's");
    } else {
        battle = battleOfRaid(call, call.playerId, raid);
    }
    if (!battle.isNull()) {
        if (battle["attacker_counted"].asBool()) return listOf(false, raids::kCountedByItsReport);
        settleAsLost(call, battle);
    } else if (!call.db.value("SELECT 1 FROM raid_refusals WHERE attacker_id = ? AND raid = ?", call.playerId, raid)
                    .isNull()) {
        // Its registration registered no battle: the raid never counted, and its loss costs nothing.
        return listOf(false, raids::kNoBattle);
    }
    call.db.run("INSERT INTO raid_losses (attacker_id, raid, device, counted_at) VALUES (?, ?, ?, ?)", call.playerId,
                raid, device, call.now);
    return listOf(true);
}

/// The device that a raid's mark names: the mark is the device's own, then "@" and when the raid began.
std::string deviceOfRaid(const std::string& raid) {
    return raid.substr(0, raid.rfind('@'));
}

/// Whether a raid's battle counts as a defence won that its attacker never reported: settled so by the defender's
/// game, or left to be, another raid having started on the defender once this one's time was over. The attacker's
/// game has not counted its side of it.
bool countsAsAnUnreportedDefence(Context& context, const Value& battle) {
    if (!isRaid(battle["battle_type"].asInt()) || battle["attacker_counted"].asBool()) return false;
    if (battle["finalized"].asBool()) return true;
    const bool timeIsOver = battle["battle_time"].asInt64() + kLongestRaidSeconds <= context.now;
    return timeIsOver && anotherRaidStartedSince(context, battle);
}

/// The answer to a won raid's results that came after its battle counted as a defence: refused, with what the defeat
/// costs the attacker, as the battle log shows it.
ValueList refusedAsADefence(const Value& battle) {
    const int lost = medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), 0, true);
    return listOf(false, raids::kSettledAsDefence, lost);
}

/// Whether the loss that a refusal of the report's results counts is charged as it is counted: so for an older game,
/// which charges the defeat as any change once it hears the refusal, and not for one that charges it with a report of
/// the loss (`raids::kChargesItsDefeat`), which the first upload with that charge takes, from either device.
bool chargedWithItsLoss(const Value& report) {
    return !(report[raids::kChargesItsDefeat].isBool() && report[raids::kChargesItsDefeat].asBool());
}

/// The answer to a raid's results, reported inside the upload that holds them, that the server cannot take (figures
/// that the battle cannot have by the server's own reckoning): the raid counts as lost, for the device that fought it,
/// so that the server never holds a raid that nothing charges, and the answer gives what the defeat costs, which the
/// game charges as it takes the results back. Asked again, it is answered the same.
ValueList countedLostForItsReport(Context& context, const Value& battle, const Value& report, const std::string& raid) {
    if (context.db.value("SELECT 1 FROM raid_losses WHERE attacker_id = ? AND raid = ?", battle["attacker_id"], raid)
            .isNull()) {
        settleAsLost(context, battle);
        context.db.run(
            "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, report_refused, charged) "
            "VALUES (?, ?, ?, ?, 1, ?)",
            battle["attacker_id"], raid, deviceOfRaid(raid), context.now, chargedWithItsLoss(report));
    }
    const int lost = medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), 0, true);
    return listOf(false, raids::kReportCountsLost, lost);
}

/// One result for each battle. Its attacker reports it; the defender may settle a raid whose attacker never did, once
/// the longest raid would have ended, as a defence won. The reply is whether the result was taken. A report that
/// names the device that sends it is that of a raid that the device found never finished, which reads the answer.
/// An attacker's report that names its raid (by its mark) is refused when a device counted that raid lost first, and
/// the reply then says so after the answer (`raids::kCountedLost`), which older games do not read; so is the report of
/// a raid won that came after its battle counted as a defence (`raids::kSettledAsDefence`), and a report that names
/// its raid by its mark alone, whose registration registered no battle (`raids::kNoBattle`).
ValueList finalizeBattle(Call& call, const Value& report) {
    if (report.has("device")) return reportLossOfARaid(call, report);
    const std::int64_t battleId = report["battleId"].asInt64();
    Value battle = call.db.row("SELECT * FROM raid_battles WHERE id = ?", battleId);
    // A raid that ended before the game had its registration's answer is named by its mark alone. When that
    // registration registered no battle, the raid never counted, and the answer says so.
    if (battle.isNull() && battleId <= 0 && report.has("raid")) {
        battle = battleOfRaid(call, call.playerId, markOf(report, "raid"));
        if (battle.isNull()) return listOf(false, raids::kNoBattle);
    }
    if (battle.isNull()) throw Refusal("no such battle");
    const bool byAttacker = battle["attacker_id"].asInt64() == call.playerId;
    const bool byDefender = battle["defender_id"].asInt64() == call.playerId;
    // The results of a raid that another device of the player's counted lost first, as one never finished: the raid
    // counts once, as lost, and the game that fought it takes back what its results brought when it hears so.
    if (byAttacker && report.has("raid")) {
        const std::string raid = markOf(report, "raid");
        const Value counted =
            call.db.value("SELECT device FROM raid_losses WHERE attacker_id = ? AND raid = ?", call.playerId, raid);
        // Asked again, results that the server could not take, and so counted lost, are answered as they were.
        if (!call.db
                 .value("SELECT 1 FROM raid_losses WHERE attacker_id = ? AND raid = ? AND report_refused = 1",
                        call.playerId, raid)
                 .isNull()) {
            return countedLostForItsReport(call, battle, report, raid);
        }
        // Asked again, the results of a raid that counted as a defence are answered as they were.
        if (!counted.isNull() && counted.asText() == deviceOfRaid(raid) && countsAsAnUnreportedDefence(call, battle)) {
            return refusedAsADefence(battle);
        }
        if (!counted.isNull()) {
            settleAsLost(call, battle);
            return listOf(false, raids::kCountedLost);
        }
        // The results of a raid won that the defender's game settled as a defence won first, the report held back
        // past the raid's time: the raid counts once, as that defence, and so as lost on the attacker's side. Its loss
        // is counted for the device that fought it, so that the other device, finding the raid's mark, takes no loss
        // of it as well; the game that fought it takes back what its results brought, and takes the defeat's medals.
        if (report["starRating"].asNumber() > 0 && countsAsAnUnreportedDefence(call, battle)) {
            call.db.run(
                "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, charged) VALUES (?, ?, ?, ?, ?)",
                call.playerId, raid, deviceOfRaid(raid), call.now, chargedWithItsLoss(report));
            call.db.run("UPDATE raid_battles SET raid = ? WHERE id = ? AND raid IS NULL", raid, battle["id"]);
            return refusedAsADefence(battle);
        }
        // The battle keeps the raid's mark, so that the other device, whose save may never have got the battle's id,
        // cannot count the raid lost once its results have been counted here.
        call.db.run("UPDATE raid_battles SET raid = ? WHERE id = ? AND raid IS NULL", raid, battle["id"]);
    }
    // A defender's settlement that rides inside the upload holding the medals of the defence (under the upload's
    // token) refuses that upload when it settles nothing, so that the save never holds medals of a defence that the
    // server did not count; taken, it credits nothing, the upload storing the medals itself.
    const bool settledWithItsMedals = !byAttacker && call.underToken;
    if (battle["finalized"].asBool()) {
        // The attacker's game has counted what it reports, taken or not.
        if (byAttacker) countAttackersSide(call, battle);
        return settledWithItsMedals ? listOf(false, raids::kNoDefenceToSettle) : listOf(false);
    }
    if (!byAttacker && !byDefender) throw Refusal("only a side of a battle reports it");
    const bool timeIsOver = battle["battle_time"].asInt64() + kLongestRaidSeconds <= call.now;
    if (!byAttacker) {
        if (!timeIsOver) return settledWithItsMedals ? listOf(false, raids::kNoDefenceToSettle) : listOf(false);
        if (settledWithItsMedals) {
            finalizeAsDefence(call, battle);
        } else {
            settleAsDefence(call, battle);
        }
        return listOf(true);
    }
    // A report that a failing connection held back past the raid's time still counts, since the attacker's game has
    // kept what the raid took. Once another raid has started on the defender, that one is staked on the same lunar,
    // and this raid is left to be settled as one never reported.
    if (timeIsOver && isRaid(battle["battle_type"].asInt()) && anotherRaidStartedSince(call, battle)) {
        countAttackersSide(call, battle);
        return listOf(false);
    }

    // Results inside the upload that holds them, which name their raid, count as the raid's loss when the server
    // cannot take them: the upload is refused, and the loss is what its refusal keeps.
    if (call.underToken && report.has("raid") && isRaid(battle["battle_type"].asInt())) {
        try {
            settleByAttacker(call, battle, report);
        } catch (const Refusal&) {
            return countedLostForItsReport(call, battle, report, markOf(report, "raid"));
        }
        return listOf(true);
    }
    settleByAttacker(call, battle, report);
    return listOf(true);
}

// ---- The log ----

/// The server's own players have no game to settle a raid on them that its attacker never reported, as a defender's
/// game does: the server settles those for them in the same way, once the report can no longer come, whenever a log
/// that may show one is read. Until then the attacker's log waits for a replay that will never be.
void settleUnreportedRaidsOnResidents(Context& context) {
    if (!residentsKept(context)) return;
    const ValueList unreported =
        context.db.rows(R"(
        SELECT * FROM raid_battles
        WHERE finalized = 0 AND battle_type IN (?, ?) AND battle_time + ? <= ?
          AND defender_id IN (SELECT player_id FROM residents))",
                        int{kBattleTypePvp}, int{kBattleTypeRevenge}, kLongestRaidSeconds, context.now);
    for (const Value& battle : unreported) settleAsDefence(context, battle);
}

constexpr Sql kLogColumns = R"(
    SELECT id AS battleId, battle_type AS battleType, attacker_id AS attackerId, attacker_medals AS attackerMedals,
           defender_id AS defenderId, defender_medals AS defenderMedals, star_rating AS starRating,
           battle_time AS battleTime, lunar_stolen AS lunarStolen, lunar_bonus AS lunarBonus, record, finalized
    FROM raid_battles WHERE defender_id = ? AND battle_type IN (1, 2) ORDER BY battle_time DESC, id DESC LIMIT ?)";

/// The raids on the caller's homeworld, newest first.
ValueList getBattleLog(Call& call) {
    settleUnreportedRaidsOnResidents(call);
    return listOf(call.db.rows(kLogColumns, call.playerId, kLogRows));
}

/// The caller's alliance, or an id that no alliance has.
std::int64_t ownAllianceId(Call& call) {
    const auto membership = allianceMembershipOf(call, call.playerId);
    return membership && membership->isMember() ? membership->allianceId : std::int64_t{kNoAllianceId};
}

/// Battles by id: the caller's own, on either side; those that a side shared on the caller's alliance board; and a
/// challenge's battles for the members of its two alliances. Any other id is left out, as if it had no battle. A
/// challenge battle belongs to the challenge that its attacker fought in at the time.
ValueList getBattleRecords(Call& call, const Value& ids) {
    if (!ids.isList() || ids.size() > kMostRecordsAsked) throw Refusal("the ids are not a short list");
    settleUnreportedRaidsOnResidents(call);
    const std::int64_t allianceId = ownAllianceId(call);
    return listOf(call.db.rows(R"(
        SELECT id AS battleId, battle_type AS battleType, attacker_id AS attackerId, attacker_medals AS attackerMedals,
               defender_id AS defenderId, defender_medals AS defenderMedals, star_rating AS starRating,
               battle_time AS battleTime, lunar_stolen AS lunarStolen, lunar_bonus AS lunarBonus, record, finalized
        FROM raid_battles b WHERE id IN (SELECT value FROM json_each(?)) AND battle_type IN (1, 2, 3)
          AND (attacker_id = ? OR defender_id = ? OR EXISTS (
                SELECT 1 FROM alliance_messages m
                WHERE m.alliance_id = ? AND m.type = ? AND m.player_id IN (b.attacker_id, b.defender_id)
                  AND json_valid(m.params) AND json_extract(m.params, '$.replay') = b.id)
            OR (battle_type = ? AND EXISTS (
                SELECT 1 FROM alliance_challenge_players p
                JOIN alliance_challenges c ON c.id = p.challenge_id
                JOIN alliance_challenge_events e ON e.id = c.event_id
                WHERE p.player_id = b.attacker_id AND b.battle_time BETWEEN e.start_time AND e.end_time
                  AND ? IN (c.alliance0, c.alliance1))))
        ORDER BY id)",
                               ids, call.playerId, call.playerId, allianceId, int{kAllianceMessageReplay},
                               int{kBattleTypeChallenge}, allianceId));
}

void addLastViewTime(Context& context, std::int64_t playerId, ValueMap& profile) {
    profile.set("lastViewTimeResult",
                context.db
                    .value("SELECT viewed_at FROM raid_views WHERE defender_id = ? AND viewed_at > ?", playerId,
                           context.now - kViewSeconds)
                    .asInt64());
}

}  // namespace

Value raidMarkOf(Context& context, std::int64_t playerId) {
    const Value save = context.saves.record(playerId);
    const std::string raid = save.isNull() ? std::string() : raidMarkedIn(save);
    ValueMap mark{{kMarkedRaid, raid}, {kMarkUncounted, !raid.empty() && isUncounted(context, playerId, raid)}};
    for (const auto& [field, unmarked] : kMarkFields) mark.set(field, save.has(field) ? save[field] : unmarked);
    return mark;
}

Value uncountedRaidMark(Context& context, std::int64_t playerId) {
    Value mark = raidMarkOf(context, playerId);
    return mark[kMarkUncounted].asBool() ? mark : Value();
}

void keepTheRaidMarkTrue(Context& context, std::int64_t playerId, const Value& before) {
    const Value save = context.saves.record(playerId);
    if (save.isNull()) return;
    const std::string& was = before[kMarkedRaid].asText();
    const std::string now = raidMarkedIn(save);
    const bool nowCounted = !now.empty() && isCounted(context, playerId, now);
    ValueMap fields;
    if (before[kMarkUncounted].asBool() && !isUncounted(context, playerId, was)) {
        // Counted in the step, by a device whose own save marked another raid by then (the one whose registration
        // this mark stood in the way of): no start may count it lost again.
        if (now != was && !nowCounted) return;
        for (const auto& [field, unmarked] : kMarkFields) fields.set(field, unmarked);
    } else if (now != was && (before[kMarkUncounted].asBool() || nowCounted)) {
        // Cleared or replaced while its raid counts nowhere, or replaced by the mark of a raid that counts already.
        for (const auto& [field, unmarked] : kMarkFields) fields.set(field, before[field]);
    } else {
        return;
    }
    context.saves.setFields(playerId, {}, fields);
}

bool mayRaidNow(Context& context, std::int64_t attackerId, std::int64_t defenderId) {
    return attackerId != defenderId && context.players.exists(defenderId) &&
           mayBeRaidedWhatever(context, defenderId, attackerId, defenderOf(context, attackerId),
                               defenderOf(context, defenderId));
}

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

Value storedBattle(Context& context, std::int64_t battleId) {
    return context.db.row(R"(
        SELECT id AS battleId, battle_type AS battleType, attacker_id AS attackerId, attacker_medals AS attackerMedals,
               defender_id AS defenderId, defender_medals AS defenderMedals, star_rating AS starRating,
               battle_time AS battleTime, lunar_stolen AS lunarStolen, lunar_bonus AS lunarBonus, record, finalized
        FROM raid_battles WHERE id = ?)",
                          battleId);
}

void registerRaids(Registry& registry) {
    registry.schema("raids", {R"(
        CREATE TABLE raid_battles (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            battle_type INTEGER NOT NULL,
            attacker_id INTEGER NOT NULL REFERENCES players,
            defender_id INTEGER NOT NULL,
            attacker_medals INTEGER NOT NULL,
            defender_medals INTEGER NOT NULL,
            battle_time INTEGER NOT NULL,
            star_rating INTEGER NOT NULL DEFAULT 0,
            lunar_stolen INTEGER NOT NULL DEFAULT 0,
            record TEXT NOT NULL DEFAULT '',
            finalized INTEGER NOT NULL DEFAULT 0,
            revenged INTEGER NOT NULL DEFAULT 0);
        CREATE INDEX raid_battles_by_defender ON raid_battles (defender_id, battle_time);
        CREATE TABLE raid_views (
            defender_id INTEGER PRIMARY KEY REFERENCES players,
            attacker_id INTEGER NOT NULL REFERENCES players,
            viewed_at INTEGER NOT NULL);
    )",
                              R"(
        ALTER TABLE raid_battles ADD COLUMN lunar_at_stake INTEGER;
        CREATE TABLE raid_offers (
            attacker_id INTEGER NOT NULL REFERENCES players,
            defender_id INTEGER NOT NULL REFERENCES players,
            PRIMARY KEY (attacker_id, defender_id));
    )",
                              "ALTER TABLE raid_battles ADD COLUMN parties TEXT;",
                              "ALTER TABLE raid_battles ADD COLUMN lunar_bonus INTEGER NOT NULL DEFAULT 0;",
                              R"(
        ALTER TABLE raid_battles ADD COLUMN attacker_counted INTEGER NOT NULL DEFAULT 0;
        CREATE TABLE raid_losses (
            attacker_id INTEGER NOT NULL REFERENCES players,
            raid TEXT NOT NULL,
            device TEXT NOT NULL,
            counted_at INTEGER NOT NULL,
            PRIMARY KEY (attacker_id, raid));
    )",
                              R"(
        ALTER TABLE raid_battles ADD COLUMN raid TEXT;
        CREATE INDEX raid_battles_by_raid ON raid_battles (attacker_id, raid);
    )",
                              R"(
        ALTER TABLE raid_offers ADD COLUMN turn INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE raid_offers ADD COLUMN at_screen INTEGER NOT NULL DEFAULT 1;
    )",
                              "ALTER TABLE raid_offers ADD COLUMN offered_at INTEGER NOT NULL DEFAULT 0;",
                              "ALTER TABLE raid_losses ADD COLUMN report_refused INTEGER NOT NULL DEFAULT 0;",
                              R"(
        ALTER TABLE raid_losses ADD COLUMN charged INTEGER NOT NULL DEFAULT 1;
        CREATE TABLE raid_refusals (
            attacker_id INTEGER NOT NULL REFERENCES players,
            raid TEXT NOT NULL,
            refused_at INTEGER NOT NULL,
            PRIMARY KEY (attacker_id, raid));
    )",
                              R"(
        ALTER TABLE raid_refusals RENAME TO raid_refusals_by_raid;
        CREATE TABLE raid_refusals (
            attacker_id INTEGER NOT NULL REFERENCES players,
            device TEXT NOT NULL,
            raid TEXT NOT NULL,
            refused_at INTEGER NOT NULL,
            PRIMARY KEY (attacker_id, device));
        INSERT OR REPLACE INTO raid_refusals (attacker_id, device, raid, refused_at)
            SELECT attacker_id, substr(raid, 1, instr(raid, '@') - 1), raid, refused_at FROM raid_refusals_by_raid
            ORDER BY refused_at, rowid;
        DROP TABLE raid_refusals_by_raid;
    )"});
    registry.add("getRandomPvpOpponent", &getRandomPvpOpponent);
    registry.add("setFinishedViewTime", &setFinishedViewTime);
    registry.add("getLastViewTime", &getLastViewTime);
    registry.add("checkPvp", &checkPvp);
    registry.add("initBattle", &initBattle);
    registry.add("finalizeBattle", &finalizeBattle);
    registry.add("getBattleLog", &getBattleLog);
    registry.add("getBattleRecords", &getBattleRecords);
    // The game searches once at a time, waiting for each answer, and gathers the records that a batch asks for into
    // one call.
    registry.limitPerBatch("getRandomPvpOpponent", 1);
    registry.limitPerBatch("getBattleRecords", 1);
    registry.onProfile(&addLastViewTime);
}

}  // namespace driftkin::server
