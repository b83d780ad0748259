// The attacker's reports of a battle, and of a raid that a device found never finished and so counts lost: which of
// them count, once each, and what the refusal of one says.

#include "server/raids/RaidBattles.h"
#include "server/raids/RaidRules.h"
#include "wire/Medals.h"
#include "wire/RaidTime.h"

namespace driftkin::server {
namespace {

using namespace raidrules;
using raids::kLongestRaidSeconds;
using namespace raidbattles;

/// Whether the report says so: the flag is there and true.
bool says(const Value& report, const char* flag) {
    return report[flag].isBool() && report[flag].asBool();
}

/// The device that a loss which its own report counts is named to at its loads until it says that it heard of it
/// (`lossesTakenFrom`): the caller's, for a game that reads a load's losses, which says that it reads defeats; none
/// for an older one.
Value unconfirmedTo(const Call& call, const Value& report) {
    return says(report, raids::kReadsDefeats) ? Value(call.deviceId) : Value();
}

/// What losing the raid of that battle costs its attacker in medals (0 or less), as the battle log shows it.
int defeatCost(const Value& battle) {
    return medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(), 0, true);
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
        call.db.row("SELECT device, charged, report_refused FROM raid_losses WHERE attacker_id = ? AND raid = ?",
                    call.playerId, raid);
    if (!counted.isNull()) {
        // A loss counted without its charge (results refused as a defeat, whose game charges it with a report of its
        // own) is taken by the first upload that charges it, from either device. A game that reads the defeat (a
        // start that found the raid's mark, the device that fought it having been killed before its charge went up)
        // hears it first, and charges what the defeat costs by the battle rather than the medals at risk.
        if (!counted["charged"].asBool() && call.underToken) {
            if (says(report, raids::kReadsDefeats) && !says(report, raids::kChargesItsDefeat)) {
                const Value battle = battleOfRaid(call, call.playerId, raid);
                if (!battle.isNull()) {
                    return listOf(
                        false, counted["report_refused"].asBool() ? raids::kReportCountsLost : raids::kSettledAsDefence,
                        defeatCost(battle));
                }
            }
            // Charged by this device's report, the loss is named at its loads as one that it counted itself
            // (`lossesTakenFrom`), as below.
            call.db.run(
                "UPDATE raid_losses SET charged = 1, device = ?, unconfirmed_to = ? WHERE attacker_id = ? AND raid = ?",
                device, unconfirmedTo(call, report), call.playerId, raid);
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
    // The answer may never reach the device, and the save's naming of this loss may be written over by a later one
    // before the device loads it again: until the device says that it heard of the loss, each of its loads names it
    // (`lossesTakenFrom`). A game too old to read a load's losses is not named them.
    call.db.run(
        "INSERT INTO raid_losses (attacker_id, raid, device, counted_at, unconfirmed_to) VALUES (?, ?, ?, ?, ?)",
        call.playerId, raid, device, call.now, unconfirmedTo(call, report));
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
    return listOf(false, raids::kSettledAsDefence, defeatCost(battle));
}

/// Whether the loss that a refusal of the report's results counts is charged as it is counted: so for an older game,
/// which charges the defeat as any change once it hears the refusal, and not for one that charges it with a report of
/// the loss (`raids::kChargesItsDefeat`), which the first upload with that charge takes, from either device.
bool chargedWithItsLoss(const Value& report) {
    return !says(report, raids::kChargesItsDefeat);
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
    return listOf(false, raids::kReportCountsLost, defeatCost(battle));
}

}  // namespace

namespace raidbattles {

Value battleOfRaid(Context& context, std::int64_t attackerId, const std::string& raid) {
    return context.db.row("SELECT * FROM raid_battles WHERE attacker_id = ? AND raid = ? ORDER BY id DESC LIMIT 1",
                          attackerId, raid);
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

}  // namespace raidbattles

}  // namespace driftkin::server
