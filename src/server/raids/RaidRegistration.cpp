// Registering a battle, and the mark of a raid under way that the attacker's stored save holds, by which the
// server names the raid.

#include <charconv>
#include <optional>

#include "server/raids/LunarAtStake.h"
#include "server/raids/RaidBattles.h"
#include "server/raids/RaidRules.h"
#include "server/raids/Raids.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {
namespace {

using namespace raidrules;
using namespace raidbattles;

/// A device's mark is a uid, and a raid's is one with a time; longer is neither.
constexpr std::size_t kMostMarkLength = 80;
/// The most raids that one load names as taken from the device's own reports (`lossesTakenFrom`): as many as the
/// game keeps to tell for one account, well below what one upload may say it heard
/// (`saveFormat::kMostLossesHeardPerUpload`).
constexpr std::int64_t kMostLossesTakenNamed = 32;
/// The fields of the save that mark a raid under way, and what it would cost lost, with what each holds unmarked.
const std::pair<const char*, Value> kMarkFields[] = {
    {"pvpBattleOpen", false}, {"pvpBattleDevice", ""}, {"pvpBattleSts", 0}, {"pvpBattleId", 0}, {"pvpMedalRisk", 0}};
/// Where a mark taken from the save holds the raid's own mark, and whether nothing has counted that raid yet.
constexpr char kMarkedRaid[] = "raid";
constexpr char kMarkUncounted[] = "uncounted";

}  // namespace

namespace raidbattles {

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

}  // namespace raidbattles

namespace {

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

/// Whether the raid of the player's by that mark began longer ago than a raid lasts, by the server's own clock: its
/// game can no longer report it, and nothing fights it any more.
bool isOver(Context& context, std::int64_t attackerId, const std::string& raid) {
    const Value battle = battleOfRaid(context, attackerId, raid);
    return !battle.isNull() && battle["battle_time"].asInt64() + raids::kLongestRaidSeconds <= context.now;
}

/// The raid in the way of the registration of `raid` is over: its device never reported it. It counts lost in the
/// registration's own step, as a start that found its mark would count it: its battle is settled as lost, its loss is
/// kept for the registering device, its risk is charged in the stored save beside which raid's loss that was, and its
/// mark is cleared, so that the raid being registered takes the mark's place. The registering device hears of the
/// charge in the answer (`registrationAnswer`); until then it is `unseen_by` that device (see
/// `keepTheRaidChargesTrue`).
void countTheRaidInTheWayLost(Call& call, const Value& inTheWay, const std::string& raid) {
    const std::string lost = inTheWay[kMarkedRaid].asText();
    const std::string device = partsOfMark(raid)->first;
    if (const Value battle = battleOfRaid(call, call.playerId, lost); !battle.isNull()) settleAsLost(call, battle);
    const int before = call.saves.record(call.playerId)["medals"].asInt();
    const int after = std::max(0, before + std::min(0, inTheWay["pvpMedalRisk"].asInt()));
    call.db.run(
        "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, charged, charge, counted_for, unseen_by, "
        "untold_to) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)",
        call.playerId, lost, device, call.now, after - before, raid, call.deviceId, call.deviceId);
    ValueMap fields{{"medals", after}, {"pvpLostRaid", lost}, {"pvpLossDevice", device}};
    for (const auto& [field, unmarked] : kMarkFields) fields.set(field, unmarked);
    call.saves.setFields(call.playerId, {}, fields);
}

/// The answer to a registration that registered `battleId` for `raid`: the battle, and the loss of the raid in its way
/// that the registration's step counted, for as long as the registering device has not heard of its charge.
ValueList registrationAnswer(Call& call, const Value& battleId, const std::string& raid) {
    const Value lost = raid.empty() ? Value()
                                    : call.db.row(R"(
        SELECT raid, charge FROM raid_losses WHERE attacker_id = ? AND counted_for = ? AND unseen_by = ?)",
                                                  call.playerId, raid, call.deviceId);
    if (lost.isNull()) return listOf(battleId);
    return listOf(battleId, raids::kRaidInTheWayCountedLost,
                  ValueMap{{"raid", lost["raid"]}, {"medals", lost["charge"].asInt()}});
}

/// The device registers its next raid while the stored save marks a raid of its own that nothing has counted: that
/// raid's report is still to be stored (the uploads that hold its results refused, or dropped), and the new raid's
/// mark takes its place. So that it still counts should the device's run end before the report is stored, the battle
/// keeps the risk that the mark held and the device that fought it: the device's next start counts it lost as it loads
/// the save (`countTheRaidsLeftUnmarked`) unless it counted by then.
void leaveTheMarkToTheNextRaid(Call& call, const Value& marked) {
    call.db.run("UPDATE raid_battles SET unmarked_risk = ?, unmarked_by = ? WHERE attacker_id = ? AND raid = ?",
                std::min(0, marked["pvpMedalRisk"].asInt()), call.deviceId, call.playerId, marked[kMarkedRaid]);
}

}  // namespace

namespace raidbattles {

/// A raid needs the defender held by the caller and under no other raid, so that one view makes one raid; a revenge
/// also needs a raid of the defender's on the caller to answer. The lunar that a raid may take is fixed as it starts.
/// Battles of other kinds are only registered. The reply is the battle's id, or 0 for a battle that may not start.
/// A raid's registration may name the raid by its mark (`raid`), which its report may then name alone: the same
/// registration again (its answer lost) is answered with the battle that it registered. A raid registered by its mark
/// is marked in the attacker's save in the same step (`markTheRaidInTheSave`), so that the server never holds a raid
/// that no save of the player's marks, and so counts lost should its game end before reporting it. The save marks one
/// raid at a time, so such a raid is refused while the save marks a raid of another device's that the server holds,
/// that nothing has counted yet and that may still go on, whose mark a start of that device needs to count it lost:
/// the answer then says so (`raids::kAnotherRaidUncounted`) and names that raid. One that began longer ago than a raid
/// lasts is over, and counts lost in the step that registers the new raid (`countTheRaidInTheWayLost`). A raid of the
/// same device's that the mark names has ended once the device registers another, and its report goes up with the
/// device's uploads: the new mark takes its place, and the device's next start counts that raid lost should it not
/// have counted by then (`leaveTheMarkToTheNextRaid`).
ValueList initBattle(Call& call, const Value& request) {
    const std::int64_t attackerId = request["attackerId"].asInt64();
    const std::int64_t defenderId = request["defenderId"].asInt64();
    const int type = request.has("battleType") ? request["battleType"].asInt() : int{kBattleTypePvp};
    if (attackerId != call.playerId) throw Refusal("a battle is registered by its attacker");
    if (type < kBattleTypePvp || type > kBattleTypeTournament) throw Refusal("no such kind of battle");
    const std::string raid = isRaid(type) && request.has("raid") ? markOf(request, "raid") : std::string();
    if (!raid.empty() && !partsOfMark(raid)) throw Refusal("the raid's mark names no device and time");
    Value inTheWay;
    Value ownBefore;
    if (!raid.empty()) {
        const Value registered = call.db.value(
            "SELECT id FROM raid_battles WHERE attacker_id = ? AND defender_id = ? AND raid = ? ORDER BY id DESC",
            attackerId, defenderId, raid);
        if (!registered.isNull()) return registrationAnswer(call, registered, raid);
        if (const Value marked = uncountedRaidMark(call, attackerId);
            !marked.isNull() && partsOfMark(marked[kMarkedRaid].asText())->first != partsOfMark(raid)->first) {
            if (!isOver(call, attackerId, marked[kMarkedRaid].asText())) {
                return listOf(0, raids::kAnotherRaidUncounted, marked);
            }
            inTheWay = marked;
        } else if (!marked.isNull()) {
            ownBefore = marked;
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
    // Counted only once the new raid is sure to register: refused, the raid in the way stays marked, and the next
    // registration counts it.
    if (!inTheWay.isNull()) countTheRaidInTheWayLost(call, inTheWay, raid);
    const std::int64_t battleId = registerBattle(call, type, attackerId, defenderId, atStake);
    if (!raid.empty()) {
        call.db.run("UPDATE raid_battles SET raid = ? WHERE id = ?", raid, battleId);
        if (!ownBefore.isNull()) leaveTheMarkToTheNextRaid(call, ownBefore);
        markTheRaidInTheSave(call, attackerId, battleId, raid);
    }
    return registrationAnswer(call, battleId, raid);
}

}  // namespace raidbattles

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
        // Counted in the step: no start may count it lost again. An upload whose save marked another raid by then
        // (the one whose registration this mark stood in the way of) keeps that mark. Otherwise the mark is cleared
        // whole, whatever part of it the upload left (a reload's round sends only the fields of the mark whose server
        // value it still knows): a risk left beside no raid is what a start counts as an older game's raid under way.
        if (!now.empty() && now != was && !nowCounted) return;
        for (const auto& [field, unmarked] : kMarkFields) fields.set(field, unmarked);
    } else if (now != was && (before[kMarkUncounted].asBool() || nowCounted)) {
        // Cleared or replaced while its raid counts nowhere, or replaced by the mark of a raid that counts already.
        for (const auto& [field, unmarked] : kMarkFields) fields.set(field, before[field]);
    } else if (!was.empty() && now.empty() && isCounted(context, playerId, was)) {
        // The mark of a raid that counted before the step (its report refused, which settled it lost), cleared by the
        // upload: cleared whole, whatever part of it the upload left.
        for (const auto& [field, unmarked] : kMarkFields) fields.set(field, unmarked);
    } else {
        return;
    }
    context.saves.setFields(playerId, {}, fields);
}

void countTheRaidsLeftUnmarked(Context& context, std::int64_t playerId, std::int64_t deviceId) {
    const ValueList left =
        context.db.rows("SELECT * FROM raid_battles WHERE attacker_id = ? AND unmarked_by = ?", playerId, deviceId);
    for (const Value& battle : left) {
        context.db.run("UPDATE raid_battles SET unmarked_by = NULL WHERE id = ?", battle["id"]);
        const std::string raid = battle["raid"].isText() ? battle["raid"].asText() : std::string();
        const auto parts = partsOfMark(raid);
        if (!parts || !isUncounted(context, playerId, raid)) continue;
        settleAsLost(context, battle);
        const int before = context.saves.record(playerId)["medals"].asInt();
        const int after = std::max(0, before + std::min(0, battle["unmarked_risk"].asInt()));
        context.db.run(
            "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, charge, untold_to) VALUES (?, ?, ?, ?, ?, "
            "?)",
            playerId, raid, parts->first, context.now, after - before, deviceId);
        context.saves.setFields(playerId, {}, ValueMap{{"medals", after}});
    }
}

ValueList lossesUntoldTo(Context& context, std::int64_t playerId, std::int64_t deviceId) {
    ValueList untold;
    for (const Value& loss : context.db.rows(
             "SELECT raid, charge, counted_for FROM raid_losses WHERE attacker_id = ? AND untold_to = ? ORDER BY rowid "
             "LIMIT ?",
             playerId, deviceId, static_cast<std::int64_t>(saveFormat::kMostLossesHeardPerUpload))) {
        untold.push_back(
            ValueMap{{"raid", loss["raid"]},
                     {"medals", std::min(0, loss["charge"].asInt())},
                     {"why", loss["counted_for"].isNull() ? raids::kLeftUnreported : raids::kRaidInTheWayCountedLost}});
    }
    return untold;
}

ValueList lossesTakenFrom(Context& context, std::int64_t playerId, std::int64_t deviceId) {
    ValueList taken;
    for (const Value& loss :
         context.db.rows("SELECT raid FROM raid_losses WHERE attacker_id = ? AND unconfirmed_to = ? "
                         "ORDER BY rowid LIMIT ?",
                         playerId, deviceId, kMostLossesTakenNamed)) {
        taken.push_back(loss["raid"]);
    }
    return taken;
}

void lossesHeard(Context& context, std::int64_t playerId, std::int64_t deviceId, const ValueList& raids) {
    if (raids.size() > saveFormat::kMostLossesHeardPerUpload) throw Refusal("an upload names too many losses heard");
    for (const Value& raid : raids) {
        if (!raid.isText() || raid.asText().size() > kMostMarkLength)
            throw Refusal("a loss heard is not a raid's mark");
        context.db.run("UPDATE raid_losses SET untold_to = NULL WHERE attacker_id = ? AND untold_to = ? AND raid = ?",
                       playerId, deviceId, raid.asText());
        context.db.run(
            "UPDATE raid_losses SET unconfirmed_to = NULL WHERE attacker_id = ? AND unconfirmed_to = ? AND raid = ?",
            playerId, deviceId, raid.asText());
    }
}

void raidChargesSeen(Context& context, std::int64_t playerId, std::int64_t deviceId) {
    context.db.run("UPDATE raid_losses SET unseen_by = NULL WHERE attacker_id = ? AND unseen_by = ?", playerId,
                   deviceId);
}

void keepTheRaidChargesTrue(Context& context, std::int64_t playerId, std::int64_t deviceId, const Value& root) {
    if (!root.isMap()) return;
    // An upload that names a loss beside its charge was written by a device that heard of it.
    if (root["pvpLostRaid"].isText()) {
        context.db.run("UPDATE raid_losses SET untold_to = NULL WHERE attacker_id = ? AND untold_to = ? AND raid = ?",
                       playerId, deviceId, root["pvpLostRaid"].asText());
    }
    const ValueList unseen = context.db.rows(
        "SELECT rowid, raid, charge FROM raid_losses WHERE attacker_id = ? AND unseen_by = ? ORDER BY rowid", playerId,
        deviceId);
    if (unseen.empty()) return;
    // The device heard of the charges up to the one whose loss its upload names: it writes it beside the charge. One
    // that names a loss counted later (in this very upload, say) heard of the earlier charges too, though the upload
    // that named them may have been refused.
    const std::string named = root["pvpLostRaid"].isText() ? root["pvpLostRaid"].asText() : std::string();
    const Value namedRow =
        named.empty()
            ? Value()
            : context.db.value("SELECT rowid FROM raid_losses WHERE attacker_id = ? AND raid = ?", playerId, named);
    std::size_t heard = 0;
    for (std::size_t i = 0; i < unseen.size(); ++i) {
        const bool namedLater = !namedRow.isNull() && namedRow.asInt64() >= unseen[i]["rowid"].asInt64();
        if (unseen[i]["raid"].asText() == named || namedLater) heard = i + 1;
    }
    // Heard in the registration's answer, the loss is noted on the device to be told, and the next load need not
    // name it.
    for (std::size_t i = 0; i < heard; ++i) {
        context.db.run("UPDATE raid_losses SET unseen_by = NULL, untold_to = NULL WHERE attacker_id = ? AND raid = ?",
                       playerId, unseen[i]["raid"]);
    }
    // Medals written before the device heard of the rest lack those charges, which the step puts back on them.
    if (!root.has("medals") || heard == unseen.size()) return;
    int medals = context.saves.record(playerId)["medals"].asInt();
    for (std::size_t i = heard; i < unseen.size(); ++i) medals = std::max(0, medals + unseen[i]["charge"].asInt());
    context.saves.setFields(playerId, {}, ValueMap{{"medals", medals}});
}

bool mayRaidNow(Context& context, std::int64_t attackerId, std::int64_t defenderId) {
    return attackerId != defenderId && context.players.exists(defenderId) &&
           mayBeRaidedWhatever(context, defenderId, attackerId, defenderOf(context, attackerId),
                               defenderOf(context, defenderId));
}

}  // namespace driftkin::server
