// Raids on stored homeworlds: finding an opponent, holding them while they are viewed, and the battles that the server
// registers, settles and keeps for the battle log and its replays.

#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/raids/BattleRecords.h"
#include "wire/Medals.h"

namespace driftkin::server {
namespace {

enum BattleType : int {
    kBattleTypePvp = 1,
    kBattleTypeRevenge = 2,
    kBattleTypeChallenge = 3,
    kBattleTypeTournament = 4
};
enum CheckPvpResult : int { kCheckPvpOk = 0, kCheckPvpAttacked = 1, kCheckPvpPlaying = 2, kCheckPvpShield = 3 };

constexpr int kNobody = 0;
/// Seconds that a viewed homeworld stays held for its viewer, and its owner waits before logging in.
constexpr std::int64_t kViewSeconds = 150;
/// The longest that a raid can take from its start to its attacker's report: the battle's own limit of 120 seconds,
/// its results, and the three tries of a report whose answers are lost, each waited for up to 50 seconds. Until then
/// the attacker's report counts, and the defender cannot settle the raid.
constexpr std::int64_t kLongestRaidSeconds = 300;
/// A player whose game has spoken to the server this recently is playing, and cannot be raided meanwhile. The
/// players that the server keeps itself never are.
constexpr std::int64_t kPlayingSeconds = 180;
/// How many of the players nearest in medals are considered; those most recently active first.
constexpr int kMostCandidates = 500;
/// The rows of a battle log.
constexpr int kLogRows = 50;
/// The most battle records asked for at once.
constexpr std::size_t kMostRecordsAsked = 64;
/// A replay larger than this is not kept.
constexpr std::size_t kMostRecordLength = 512 * 1024;
constexpr std::uint32_t kAllStarBits = 1 | 2 | 4;
constexpr char kPvpUnlockLevel[] = "pvpUnlockPlayerLevel";

bool isRaid(int type) {
    return type == kBattleTypePvp || type == kBattleTypeRevenge;
}

// ---- What the server knows of a player ----

struct Defender {
    int medals = 0;
    int level = 1;
    int allianceId = -1;
    std::int64_t shieldEnd = 0;
    bool hasParty = false;
};

Defender defenderOf(Context& context, std::int64_t playerId) {
    const Value save = context.saves.record(playerId);
    Defender defender;
    defender.medals = save["medals"].asInt();
    defender.level = save["level"].isNull() ? 1 : save["level"].asInt();
    defender.allianceId = save["lastAllianceId"].isNull() ? -1 : save["lastAllianceId"].asInt();
    defender.shieldEnd = save["shieldEndTime"].asInt64();
    for (const Value& slot : save["party"].list()) defender.hasParty = defender.hasParty || slot.asInt() >= 0;
    return defender;
}

bool isShielded(Context& context, const Defender& defender) {
    return defender.shieldEnd > context.now;
}

bool isPlaying(Context& context, std::int64_t playerId) {
    return context.players.lastActive(playerId) > context.now - kPlayingSeconds;
}

/// Who holds the player's homeworld in view right now; `kNobody` when nobody does.
std::int64_t viewerOf(Context& context, std::int64_t playerId) {
    return context.db
        .value("SELECT attacker_id FROM raid_views WHERE defender_id = ? AND viewed_at > ?", playerId,
               context.now - kViewSeconds)
        .asInt64();
}

void hold(Call& call, std::int64_t defenderId) {
    call.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)", defenderId,
                call.playerId, call.now);
}

// ---- The search ----

bool sameAlliance(const Defender& a, const Defender& b) {
    return a.allianceId >= 0 && a.allianceId == b.allianceId;
}

bool canBeRaidedBy(Call& call, std::int64_t playerId, const Defender& attacker, const Defender& defender) {
    const std::int64_t viewer = viewerOf(call, playerId);
    return defender.hasParty && defender.level >= call.data.tuning(kPvpUnlockLevel) && !isShielded(call, defender) &&
           !sameAlliance(attacker, defender) && (viewer == kNobody || viewer == call.playerId) &&
           !isPlaying(call, playerId);
}

/// The players with a stored homeworld other than the caller and those excluded, most recently active first.
std::vector<std::int64_t> candidates(Call& call, const Value& excluded) {
    const ValueList rows =
        call.db.rows(R"(
        SELECT p.id FROM players p JOIN save_rows s ON s.player_id = p.id AND s.path = CAST(p.id AS TEXT)
        WHERE p.id <> ? AND p.id NOT IN (SELECT value FROM json_each(?))
        ORDER BY p.last_active DESC, p.id LIMIT ?)",
                     call.playerId, excluded.isList() ? excluded : Value(ValueList()), kMostCandidates);
    std::vector<std::int64_t> ids;
    for (const Value& row : rows) ids.push_back(row["id"].asInt64());
    return ids;
}

/// The opponent nearest in medals that may be raided now, held for the caller; `kNobody` when there is none.
ValueList getRandomPvpOpponent(Call& call, int /*attempt*/, const Value& excluded) {
    const Defender attacker = defenderOf(call, call.playerId);
    // Raids open at a level; a level just reached may still be on its way up, and the game asks again.
    if (attacker.level < call.data.tuning(kPvpUnlockLevel)) return listOf(kNobody);
    std::int64_t best = kNobody;
    int bestDistance = std::numeric_limits<int>::max();
    for (const std::int64_t id : candidates(call, excluded)) {
        const Defender defender = defenderOf(call, id);
        const int distance = std::abs(defender.medals - attacker.medals);
        if (distance < bestDistance && canBeRaidedBy(call, id, attacker, defender)) {
            best = id;
            bestDistance = distance;
        }
    }
    if (best != kNobody) hold(call, best);
    return listOf(best);
}

/// The caller lets go of a homeworld that it held.
void setFinishedViewTime(Call& call, std::int64_t playerId) {
    call.db.run("DELETE FROM raid_views WHERE defender_id = ? AND attacker_id = ?", playerId, call.playerId);
}

/// When another player last began to view the caller's homeworld, while that still holds it; 0 otherwise.
ValueList getLastViewTime(Call& call) {
    return listOf(call.db
                      .value("SELECT viewed_at FROM raid_views WHERE defender_id = ? AND viewed_at > ?", call.playerId,
                             call.now - kViewSeconds)
                      .asInt64());
}

/// The newest raid of that player on the caller that has not been revenged yet.
Value revengeableRaid(Call& call, std::int64_t attackerId) {
    return call.db.value(R"(
        SELECT id FROM raid_battles
        WHERE battle_type = ? AND attacker_id = ? AND defender_id = ? AND finalized = 1 AND revenged = 0
        ORDER BY battle_time DESC, id DESC)",
                         int{kBattleTypePvp}, attackerId, call.playerId);
}

/// Whether that player has a raid on the caller that no revenge has answered, settled or not.
bool hasUnansweredRaid(Call& call, std::int64_t attackerId) {
    return !call.db
                .value(
                    "SELECT 1 FROM raid_battles WHERE battle_type = ? AND attacker_id = ? AND defender_id = ? "
                    "AND revenged = 0",
                    int{kBattleTypePvp}, attackerId, call.playerId)
                .isNull();
}

/// Whether a revenge on that player may start now; when it may, the caller holds the player's homeworld. Only a
/// player who raided the caller and has not been answered may be asked after, since a hold keeps its owner out of the
/// game for a while. A raid that is not settled yet is still being fought: its attacker is playing.
ValueList checkPvp(Call& call, std::int64_t playerId) {
    if (playerId == call.playerId || !call.players.exists(playerId)) throw Refusal("nobody to take revenge on");
    if (!hasUnansweredRaid(call, playerId)) throw Refusal("no raid of that player's to answer");
    if (revengeableRaid(call, playerId).isNull()) return listOf(kCheckPvpPlaying);
    const std::int64_t viewer = viewerOf(call, playerId);
    if (viewer != kNobody && viewer != call.playerId) return listOf(kCheckPvpAttacked);
    if (isPlaying(call, playerId)) return listOf(kCheckPvpPlaying);
    if (isShielded(call, defenderOf(call, playerId))) return listOf(kCheckPvpShield);
    hold(call, playerId);
    return listOf(kCheckPvpOk);
}

// ---- Registering a battle ----

/// A raid needs the defender held by the caller; a revenge, a raid of the defender's on the caller to answer.
/// Battles of other kinds are only registered. The reply is the battle's id, or 0 for a battle that may not start.
ValueList initBattle(Call& call, const Value& request) {
    const std::int64_t attackerId = request["attackerId"].asInt64();
    const std::int64_t defenderId = request["defenderId"].asInt64();
    const int type = request.has("battleType") ? request["battleType"].asInt() : int{kBattleTypePvp};
    if (attackerId != call.playerId) throw Refusal("a battle is registered by its attacker");
    if (type < kBattleTypePvp || type > kBattleTypeTournament) throw Refusal("no such kind of battle");
    if (isRaid(type)) {
        if (defenderId == call.playerId || !call.players.exists(defenderId)) return listOf(0);
        if (viewerOf(call, defenderId) != call.playerId) return listOf(0);
        if (type == kBattleTypeRevenge) {
            const Value raid = revengeableRaid(call, defenderId);
            if (raid.isNull()) return listOf(0);
            call.db.run("UPDATE raid_battles SET revenged = 1 WHERE id = ?", raid);
        }
        hold(call, defenderId);
    }
    const int attackerMedals = defenderOf(call, attackerId).medals;
    const int defenderMedals = call.players.exists(defenderId) ? defenderOf(call, defenderId).medals : 0;
    return listOf(call.db.insert(R"(
        INSERT INTO raid_battles (battle_type, attacker_id, defender_id, attacker_medals, defender_medals, battle_time)
        VALUES (?, ?, ?, ?, ?, ?))",
                                 type, attackerId, defenderId, attackerMedals, defenderMedals, call.now));
}

// ---- Settling a battle ----

/// What the attacker took moves from the defender's save: vaults first as reported, then the habitats' share.
void takeFromDefender(Call& call, const Value& battle, const Value& report, int lunarStolen) {
    const std::int64_t defenderId = battle["defender_id"].asInt64();
    const Value save = call.saves.record(defenderId);
    if (save.isNull()) return;
    const double vaults = std::max(0.0, save["currency"].asNumber());
    const double fromVaults = std::clamp(report["shipStolen"].asNumber(), 0.0, std::min<double>(vaults, lunarStolen));
    const int medalChange = medals::battleDelta(battle["attacker_medals"].asInt(), battle["defender_medals"].asInt(),
                                                battle["star_rating"].asUint(), false);
    ValueMap changes{{"medals", std::max(0, save["medals"].asInt() + medalChange)}};
    if (fromVaults > 0) changes.set("currency", vaults - fromVaults);
    if (lunarStolen > fromVaults) {
        changes.set("habitatPercent", std::clamp(report["habitatPercent"].asNumber(), 0.0, 1.0));
        changes.set("habitatTimestamp", static_cast<int>(call.now));
    }
    call.saves.setFields(defenderId, {}, changes);
    // A game that is running would write its own figures over these. The server's own players never play.
    if (isPlaying(call, defenderId)) call.players.requireReload(defenderId);
}

/// The medals of a defence won go into the defender's save with its settlement, so that a game that ends before its
/// next upload keeps them. The game adds the same medals itself, by the same rule, and uploads the same figure.
void creditDefence(Call& call, const Value& battle) {
    const std::int64_t defenderId = battle["defender_id"].asInt64();
    const Value save = call.saves.record(defenderId);
    if (save.isNull()) return;
    const int gain = medals::rankChange(battle["defender_medals"].asInt(), battle["attacker_medals"].asInt(), true);
    call.saves.setFields(defenderId, {}, ValueMap{{"medals", std::max(0, save["medals"].asInt() + gain)}});
}

/// One result for each battle. Its attacker reports it; the defender may settle a raid whose attacker never did, once
/// the longest raid would have ended, as a defence won. The reply is whether the result was taken.
ValueList finalizeBattle(Call& call, const Value& report) {
    const Value battle = call.db.row("SELECT * FROM raid_battles WHERE id = ?", report["battleId"].asInt64());
    if (battle.isNull()) throw Refusal("no such battle");
    if (battle["finalized"].asBool()) return listOf(false);
    const bool byAttacker = battle["attacker_id"].asInt64() == call.playerId;
    const bool byDefender = battle["defender_id"].asInt64() == call.playerId;
    if (!byAttacker && !byDefender) throw Refusal("only a side of a battle reports it");
    if (!byAttacker) {
        if (battle["battle_time"].asInt64() + kLongestRaidSeconds > call.now) return listOf(false);
        call.db.run("UPDATE raid_battles SET finalized = 1 WHERE id = ?", battle["id"]);
        creditDefence(call, battle);
        return listOf(true);
    }

    const std::uint32_t stars = report["starRating"].asUint() & kAllStarBits;
    const int lunarStolen = isRaid(battle["battle_type"].asInt()) ? std::max(0, report["lunarStolen"].asInt()) : 0;
    std::string record = report["recordString"].asText();
    if (record.size() > kMostRecordLength) record.clear();
    call.db.run("UPDATE raid_battles SET star_rating = ?, lunar_stolen = ?, record = ?, finalized = 1 WHERE id = ?",
                stars, lunarStolen, record, battle["id"]);
    if (isRaid(battle["battle_type"].asInt())) {
        Value settled = battle;
        settled.editMap().set("star_rating", stars);
        takeFromDefender(call, settled, report, lunarStolen);
        setFinishedViewTime(call, battle["defender_id"].asInt64());
    }
    return listOf(true);
}

// ---- The log ----

constexpr Sql kLogColumns = R"(
    SELECT id AS battleId, battle_type AS battleType, attacker_id AS attackerId, attacker_medals AS attackerMedals,
           defender_id AS defenderId, defender_medals AS defenderMedals, star_rating AS starRating,
           battle_time AS battleTime, lunar_stolen AS lunarStolen, record, finalized
    FROM raid_battles WHERE defender_id = ? AND battle_type IN (1, 2) ORDER BY battle_time DESC, id DESC LIMIT ?)";

/// The raids on the caller's homeworld, newest first.
ValueList getBattleLog(Call& call) {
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
    const std::int64_t allianceId = ownAllianceId(call);
    return listOf(call.db.rows(R"(
        SELECT id AS battleId, battle_type AS battleType, attacker_id AS attackerId, attacker_medals AS attackerMedals,
               defender_id AS defenderId, defender_medals AS defenderMedals, star_rating AS starRating,
               battle_time AS battleTime, lunar_stolen AS lunarStolen, record, finalized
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
               battle_time AS battleTime, lunar_stolen AS lunarStolen, record, finalized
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
