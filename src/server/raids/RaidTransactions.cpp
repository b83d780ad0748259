// Raids on stored homeworlds: the calls that the raids offer, the tables that they keep, and the battle log with its
// replays. Registering a battle is in RaidRegistration.cpp, settling it in RaidSettlement.cpp and the attacker's
// reports in RaidReports.cpp; who may be raided and the search for an opponent are in RaidSearch.cpp.

#include <set>

#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/raids/BattleRecords.h"
#include "server/raids/RaidBattles.h"
#include "server/raids/RaidRules.h"
#include "server/residents/PartyPower.h"
#include "server/residents/Residents.h"
#include "wire/RaidTime.h"
#include "wire/SeededDraw.h"

namespace driftkin::server {
namespace {

using namespace raidrules;
using raids::kLongestRaidSeconds;
using namespace raidbattles;

/// The rows of a battle log.
constexpr int kLogRows = 50;
/// The most battle records asked for at once.
constexpr std::size_t kMostRecordsAsked = 64;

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
    )",
                              R"(
        ALTER TABLE raid_losses ADD COLUMN charge INTEGER;
        ALTER TABLE raid_losses ADD COLUMN counted_for TEXT;
        ALTER TABLE raid_losses ADD COLUMN unseen_by INTEGER;
        ALTER TABLE raid_battles ADD COLUMN unmarked_risk INTEGER;
        ALTER TABLE raid_battles ADD COLUMN unmarked_by INTEGER;
    )",
                              R"(
        ALTER TABLE raid_losses ADD COLUMN untold_to INTEGER;
    )",
                              R"(
        ALTER TABLE raid_losses ADD COLUMN unconfirmed_to INTEGER;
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
