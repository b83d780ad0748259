// The transactions of the alliance challenges: looking at them, registering, the battles for planets and their
// results, giving planets up and claiming the rewards.

#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/alliances/ChallengeRecords.h"
#include "server/raids/BattleRecords.h"

namespace driftkin::server {
namespace {

using namespace challenge;

// Each transaction first works out what the caller may do, answers a refusal that the player can
// cause with a message key, and throws Refusal for a request that makes no sense. Battles pass
// through one row in alliance_challenge_attacks: the start opens it and remembers the holder, the
// result closes it and compares that holder with the planet's present one. A won battle then moves
// the planet, its points and the counters of both players together. State lives in the database
// tables that the registration at the end declares, so nothing is kept in memory between calls.
// Whatever a holder has earned is banked before the planet's row changes hands.
constexpr char kTheftMessage[] = "alliance_chat_challenge_planet_stolen";
/// The client's text for a player who has no name yet.
constexpr char kNamelessParam[] = "`no_name";

/// The caller's active challenge and participant row, or the reason there is none.
struct Battlefield {
    // Set together with the participant, and meaningful while the refusal is empty.
    Value challenge;
    // The caller's row in alliance_challenge_players. Its alliance_id is the side that they fight
    // for in this challenge, so battles go by it and not by the seat.
    Value participant;
    // A message key for the client, or empty when the caller may act. Callers test it before they
    // read the two rows.
    std::string refusal;
};

// Checks run from the general to the particular: a seat in an alliance, an active challenge for
// that alliance, then a row for the player in it. A member whose alliance is fighting is still
// refused when they have no participant row of their own.
Battlefield battlefield(Call& call) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    if (!seat) return {.refusal = "challenge_error_not_member"};
    const auto [status, challenge] = standing(call, seat->allianceId);
    if (status != kStatusActive) return {.refusal = "challenge_error_not_active"};
    const Value participant = participantRow(call, challenge["id"].asInt64(), call.playerId);
    if (participant.isNull()) return {.refusal = "challenge_error_not_participant"};
    return {.challenge = challenge, .participant = participant};
}

// Reads the row afresh for each call, so that the caller compares against the present holder. An
// unknown planet throws instead of giving a message, so the callers need no null check.
Value planetRow(Call& call, const Value& challenge, int planetId) {
    const Value planet =
        call.db.row("SELECT * FROM alliance_challenge_planets WHERE challenge_id = ? AND planet_id = ?",
                    challenge["id"].asInt64(), planetId);
    if (planet.isNull()) throw Refusal("no such planet");
    return planet;
}

// ---- Transactions ----

ValueList getChallengeInfo(Call& call) {
    return listOf(challengeInfo(call, false));
}

ValueList getChallengeInfoWithPlayers(Call& call) {
    return listOf(challengeInfo(call, true));
}

/// With `wantRecord`, the planet carries the last battle fought for it, which the raids keep with its replay.
ValueList getChallengePlanetInfo(Call& call, int planetId, bool wantRecord) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    // The lookup is bound to the caller's own active challenge, so a planet number is never looked
    // up in somebody else's challenge.
    ValueMap planet = planetObject(call, planetRow(call, field.challenge, planetId), call.playerId);
    // The number comes from the planet's object, and zero means that no battle is linked. When the
    // record cannot be found the reply still succeeds, just without the battleRecord key.
    if (const std::int64_t battleId = planet["battleRecordId"].asInt64(); wantRecord && battleId > 0) {
        if (Value battle = storedBattle(call, battleId); !battle.isNull())
            planet.set("battleRecord", ValueList{std::move(battle)});
    }
    return listOf(ValueMap{{"success", true}, {"challengePlanet", std::move(planet)}});
}

/// Leaders and captains register their alliance while registration is open.
std::string registrationRefusal(Call& call, const std::optional<AllianceSeat>& seat, const Value& event) {
    // The order matters to both callers: an empty answer proves that the seat is there and the
    // event is not null, and they then use both without another test.
    if (!seat) return "challenge_error_not_member";
    // A lower number is a higher rank: 0 and 1 pass, 2 and above are refused.
    if (seat->rank > kRankCaptain) return "challenge_error_rank";
    if (event.isNull() || eventPhase(call, event) != kStatusRegistrationOpen)
        return "challenge_error_registration_closed";
    return {};
}

// Registering twice is no error. The first call answers changed = true, and a later one for the
// same event and alliance answers success with changed = false.
ValueList registerForChallenge(Call& call) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    const Value event = currentEvent(call);
    if (const std::string refusal = registrationRefusal(call, seat, event); !refusal.empty())
        return listOf(failure(refusal));
    // Counted at the moment of registering: seven members are refused, eight are enough.
    if (std::ssize(membersOf(call, seat->allianceId)) < kMinMembers) return listOf(failure("challenge_reg_error_min"));
    // The primary key is event and alliance, so a second officer's attempt is ignored and
    // registered_by keeps the first one's id.
    const int changed = call.db.run(
        "INSERT OR IGNORE INTO alliance_challenge_registrations (event_id, alliance_id, registered_by, registered_at) "
        "VALUES (?, ?, ?, ?)",
        event["id"].asInt(), seat->allianceId, call.playerId, call.now);
    return listOf(ValueMap{{"success", true}, {"changed", changed > 0}});
}

// Passes the same gate as registering, so it too works for leaders and captains while registration
// is open. The member minimum is not asked for here: an alliance that has shrunk below eight can
// still withdraw.
ValueList deregisterFromChallenge(Call& call) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    const Value event = currentEvent(call);
    if (const std::string refusal = registrationRefusal(call, seat, event); !refusal.empty())
        return listOf(failure(refusal));
    // Deletes by alliance, whoever registered it. With no registration there is nothing to delete,
    // and changed is false.
    const int changed =
        call.db.run("DELETE FROM alliance_challenge_registrations WHERE event_id = ? AND alliance_id = ?",
                    event["id"].asInt(), seat->allianceId);
    return listOf(ValueMap{{"success", true}, {"changed", changed > 0}});
}

/// A battle on a planet begins only against the holder that the attacker saw, and never on the side's own planet.
ValueList startChallengeBattle(Call& call, int planetId, std::int64_t defenderId) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    const Value planet = planetRow(call, field.challenge, planetId);
    // Compares sides and not players, so a planet held by a fellow member is refused as well. A
    // neutral planet has alliance 0 and passes.
    if (planet["defending_alliance_id"].asInt() == field.participant["alliance_id"].asInt())
        return listOf(failure("challenge_error_own_planet"));
    // For a neutral planet both numbers are 0. If the attacker saw player 7 but player 9 holds it
    // by now, the battle does not start and the client is told that the planet changed.
    if (planet["defending_player_id"].asInt64() != defenderId) return listOf(failure("challenge_error_planet_changed"));
    // The key is challenge, planet and player, so starting again on the same planet replaces the
    // earlier row with a new start time, and a closed one becomes open again. Different players
    // can have open battles on one planet at the same time.
    call.db.run(
        "INSERT OR REPLACE INTO alliance_challenge_attacks (challenge_id, planet_id, player_id, defender_id, "
        "started_at, "
        "last_attack_time, open) VALUES (?, ?, ?, ?, ?, ?, 1)",
        field.challenge["id"].asInt64(), planetId, call.playerId, defenderId, call.now, call.now);
    return listOf(ValueMap{{"success", true}});
}

/// Six beast indices of the player, -1 for an empty slot, at least one beast, none twice and none that already defends
/// another planet of the challenge.
ValueList checkedParty(Call& call, const Value& party, std::int64_t challengeId) {
    if (!party.isList() || party.list().size() != kPartySize) throw Refusal("a defending party has six slots");
    // Starts with the beasts that already defend in this challenge, so one insert per slot catches
    // both a beast used elsewhere and one named twice in this party.
    std::set<int> seen;
    for (const Value& defending : defendingPetsOf(call, challengeId, call.playerId)) seen.insert(defending.asInt());
    ValueList checked;
    bool anyBeast = false;
    for (const Value& slot : party.list()) {
        // A null slot and -1 mean the same and are stored as -1. The party 4, null, 7, -1, -1, -1
        // becomes 4, -1, 7, -1, -1, -1, with the positions kept.
        const int index = slot.isNull() ? kEmptySlot : slot.asInt();
        if (index < kEmptySlot) throw Refusal("no such beast");
        // Empty slots stay out of the set, since several of them in one party are allowed.
        if (index != kEmptySlot) {
            if (!seen.insert(index).second) throw Refusal("a beast defends one planet at a time");
            anyBeast = true;
        }
        checked.push_back(index);
    }
    if (!anyBeast) throw Refusal("a planet needs a defender");
    return checked;
}

/// The battle that the planet's replay shows: one that the caller registered as a challenge battle with the raids,
/// which keep the records, or none. Somebody else's battle would put a record that is not this one on the planet.
std::int64_t ownChallengeBattle(Call& call, std::int64_t battleId) {
    constexpr int kChallengeBattleType = 3;
    // The raids' table may not exist in this database, and SQLite fails a query on a missing
    // table, so its presence is asked for first.
    const bool kept =
        !call.db.value("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'raid_battles'").isNull();
    if (!kept || battleId <= 0) return 0;
    const Value found =
        call.db.value("SELECT id FROM raid_battles WHERE id = ? AND attacker_id = ? AND battle_type = ?", battleId,
                      call.playerId, kChallengeBattleType);
    // Zero is also the column's default. A battle that does not qualify costs the planet its
    // replay but does not stop the capture.
    return found.isNull() ? 0 : battleId;
}

// Moves a planet to the caller after a victory. The caller has already made sure that the holder
// is still the one the battle was against, and `planet` is the row as it was before the capture.
void capture(Call& call, const Value& challenge, const Value& participant, const Value& planet, const Value& party,
             int stars, std::int64_t battleId) {
    const std::int64_t challengeId = challenge["id"].asInt64();
    // Comes before any write here, so a bad party throws before points or counters are touched.
    const ValueList defenders = checkedParty(call, party, challengeId);
    const std::int64_t previous = planet["defending_player_id"].asInt64();
    // Must run while the table still names the old holder and their capture time, because the
    // update below overwrites both.
    bankHold(call, planet);
    // The old holder faced an attack and lost it: defense_count rises without defense_success. A
    // neutral planet has nobody to count it for.
    if (previous > 0)
        call.db.run(
            "UPDATE alliance_challenge_players SET defense_count = defense_count + 1 WHERE challenge_id = ? AND "
            "player_id = ?",
            challengeId, previous);
    // Taking a neutral planet raises both success counters, taking a held one raises
    // attack_success alone.
    call.db.run(
        "UPDATE alliance_challenge_players SET attack_success = attack_success + 1, neutral_attack_success = "
        "neutral_attack_success + ?, points = points + ? WHERE challenge_id = ? AND player_id = ?",
        previous > 0 ? 0 : 1, capturePoints(stars), challengeId, call.playerId);
    // The same points as were just added to the player's row, so the two calls have to stay in
    // step.
    creditAlliance(call, call.playerId, participant["alliance_id"].asInt(), capturePoints(stars));
    // capture_time starts the new holder's time, and previous_player_id is what a late theft
    // report is matched against. It is 0 when the planet was neutral.
    call.db.run(
        "UPDATE alliance_challenge_planets SET defending_alliance_id = ?, defending_player_id = ?, defending_party = "
        "?, "
        "capture_time = ?, capture_count = capture_count + 1, battle_record_id = ?, previous_player_id = ? "
        "WHERE challenge_id = ? AND planet_id = ?",
        participant["alliance_id"].asInt(), call.playerId, json::stringify(Value(defenders)), call.now,
        ownChallengeBattle(call, battleId), previous, challengeId, planet["planet_id"].asInt());
    // Follows the update, so that the new planet already stands under the caller.
    notePlanetsOwned(call, challengeId, call.playerId);
}

// Settles an opened battle in order: find it, close it, count the attack, then let the result
// decide about the planet. The reply is the whole challenge state without the players, which shows
// the client who holds the planet now.
ValueList reportChallengeBattleResult(Call& call, int planetId, int result, const Value& party, int stars,
                                      int /*rarityOrderCap*/, int /*planetNameId*/, std::int64_t battleId) {
    if (result != kResultVictory && result != kResultLoss) throw Refusal("a battle is won or lost");
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    const std::int64_t challengeId = field.challenge["id"].asInt64();
    const Value planet = planetRow(call, field.challenge, planetId);
    const Value attack = call.db.row(
        "SELECT * FROM alliance_challenge_attacks WHERE challenge_id = ? AND planet_id = ? AND player_id = ? AND open "
        "= 1",
        challengeId, planetId, call.playerId);
    // A result needs a start. Since the row is closed next, a repeated report of the same battle
    // ends here and cannot score twice.
    if (attack.isNull()) throw Refusal("no battle was started on this planet");
    call.db.run(
        "UPDATE alliance_challenge_attacks SET open = 0 WHERE challenge_id = ? AND planet_id = ? AND player_id = ?",
        challengeId, planetId, call.playerId);
    // The holder when the battle started, not the present one. The neutral counter and the defence
    // credit below both go by it.
    const std::int64_t defender = attack["defender_id"].asInt64();
    call.db.run(
        "UPDATE alliance_challenge_players SET attack_count = attack_count + 1, neutral_attack_count = "
        "neutral_attack_count + ? "
        "WHERE challenge_id = ? AND player_id = ?",
        defender > 0 ? 0 : 1, challengeId, call.playerId);
    // A planet that changed hands during the battle stays with its new holder: the battle was against the old one.
    const bool sameHolder = planet["defending_player_id"].asInt64() == defender;
    // Suppose the battle began against player 7 and player 9 has taken the planet since: the
    // attack is counted, but there is no capture and no credit for a defence. On a neutral planet
    // both sides are 0, which counts as the same holder.
    if (result == kResultVictory && sameHolder) {
        capture(call, field.challenge, field.participant, planet, party, stars, battleId);
    } else if (result == kResultLoss && sameHolder && defender > 0) {
        // The defender held out, so both defence counters rise. A loss on a neutral planet changes
        // nothing more, as there is no defender.
        call.db.run(
            "UPDATE alliance_challenge_players SET defense_count = defense_count + 1, defense_success = "
            "defense_success + 1 "
            "WHERE challenge_id = ? AND player_id = ?",
            challengeId, defender);
    }
    return listOf(challengeInfo(call, false));
}

std::string nameParam(Call& call, std::int64_t playerId) {
    const std::string name = call.players.name(playerId);
    return name.empty() ? std::string(kNamelessParam) : boardParam(name);
}

/// The victim's alliance reads on its board who took which planet from whom, with a link to the planet.
void announceTheft(Call& call, int allianceId, std::int64_t challengeId, int planetId, const std::string& planetName,
                   std::int64_t victimId) {
    postAllianceMessage(
        call, allianceId, 0,
        {.type = kAllianceMessageSystem,
         .subType = kAllianceMessageSubTypeChallenge,
         .content = kTheftMessage,
         .locParams = {nameParam(call, call.playerId), boardParam(unicode::substr(planetName, 0, kMaxPlanetNameLength)),
                       nameParam(call, victimId)},
         .otherId = victimId,
         .params = json::stringify(ValueMap{{"planetId", planetId}, {"challengeId", challengeId}})});
}

/// Kept for the alliance's board. The client tells it in the same batch as the battle's result and just before it, so
/// the planet is the one of the caller's battle against that player, or one that the caller has just taken from them.
void planetStolen(Call& call, std::int64_t previousDefenderId, const std::string& planetName) {
    const Battlefield field = battlefield(call);
    // Ends silently, as this report has no reply to carry a message. A planet without a previous
    // defender has no victim to tell.
    if (!field.refusal.empty() || previousDefenderId <= 0) return;
    const std::int64_t challengeId = field.challenge["id"].asInt64();
    // The battle's start, or the capture, marks the theft; a second report of the same one is not kept again.
    Value theft = call.db.row(
        "SELECT planet_id, started_at AS since FROM alliance_challenge_attacks WHERE challenge_id = ? AND player_id = "
        "? "
        "AND defender_id = ? AND open = 1 ORDER BY started_at DESC LIMIT 1",
        challengeId, call.playerId, previousDefenderId);
    // Once the result is in, the battle is closed and the first search finds nothing, so the
    // capture itself is looked for. At time 10000 a capture from 9100 onwards still counts, if the
    // caller holds the planet and took it from that player.
    if (theft.isNull())
        theft = call.db.row(
            "SELECT planet_id, capture_time AS since FROM alliance_challenge_planets WHERE challenge_id = ? AND "
            "defending_player_id = ? AND previous_player_id = ? AND capture_time >= ? ORDER BY capture_time DESC "
            "LIMIT 1",
            challengeId, call.playerId, previousDefenderId, call.now - kTheftReportSeconds);
    if (theft.isNull()) throw Refusal("no battle against that player");
    const Value planet = theft["planet_id"];
    // With a battle begun at 1000 and a theft kept at 1200, another report for it finds 1200 >=
    // 1000 and stops. A new battle begun at 2000 moves the mark past the old entry, so that theft
    // is kept anew.
    const bool told =
        !call.db
             .value(
                 "SELECT 1 FROM alliance_challenge_thefts WHERE challenge_id = ? AND planet_id = ? AND thief_id = ? "
                 "AND victim_id = ? AND time >= ?",
                 challengeId, planet.asInt(), call.playerId, previousDefenderId, theft["since"].asInt64())
             .isNull();
    if (told) return;
    // The victim's alliance now, at the time of the report. A victim who has left is kept with
    // alliance 0, and no board gets a message.
    const std::optional<AllianceSeat> victim = seatOf(call, previousDefenderId);
    call.db.run(
        "INSERT INTO alliance_challenge_thefts (challenge_id, planet_id, planet_name, thief_id, victim_id, "
        "victim_alliance_id, "
        "time) VALUES (?, ?, ?, ?, ?, ?, ?)",
        challengeId, planet.asInt(), unicode::substr(planetName, 0, kMaxPlanetNameLength), call.playerId,
        previousDefenderId, victim ? victim->allianceId : 0, call.now);
    if (victim) announceTheft(call, victim->allianceId, challengeId, planet.asInt(), planetName, previousDefenderId);
}

ValueList abandonChallengePlanet(Call& call, int planetId) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    const Value planet = planetRow(call, field.challenge, planetId);
    // Being on the holder's side is not enough: just the player who defends the planet may give it
    // up.
    if (planet["defending_player_id"].asInt64() != call.playerId) return listOf(failure("challenge_error_not_owner"));
    // Has to precede the update, which wipes the holder and the capture time.
    bankHold(call, planet);
    // The planet becomes neutral again and its beasts are free for another party. capture_count
    // and battle_record_id stay as they were.
    call.db.run(
        "UPDATE alliance_challenge_planets SET defending_alliance_id = 0, defending_player_id = 0, defending_party = "
        "NULL, "
        "capture_time = 0, previous_player_id = ? WHERE challenge_id = ? AND planet_id = ?",
        call.playerId, field.challenge["id"].asInt64(), planetId);
    return listOf(challengeInfo(call, false));
}

// Works by challenge id and not through battlefield, which demands an active challenge, whereas a
// reward belongs to one that has ended. It sets the flag and leaves the reward amounts in the row
// untouched.
void claimChallengeReward(Call& call, std::int64_t challengeId) {
    if (call.db.value("SELECT ended FROM alliance_challenges WHERE id = ?", challengeId).asInt() == 0)
        throw Refusal("the challenge has not ended");
    const Value claimed =
        call.db.value("SELECT reward_claimed FROM alliance_challenge_players WHERE challenge_id = ? AND player_id = ?",
                      challengeId, call.playerId);
    // No row means that the player was not a participant, which is different from a row whose flag
    // is 0.
    if (claimed.isNull()) throw Refusal("no part in that challenge");
    // Given once, whatever the game sends: an upload that carries the claim again with its figures is refused whole.
    if (claimed.asInt() != 0) throw Refusal("the reward was claimed already");
    call.db.run("UPDATE alliance_challenge_players SET reward_claimed = 1 WHERE challenge_id = ? AND player_id = ?",
                challengeId, call.playerId);
}

}  // namespace

// Declares the tables and binds each transaction to the name of its function. In the planet and
// attack tables a player id of 0 stands for nobody, and the code above tests for that instead of
// NULL. The composite primary keys carry rules too: one registration per alliance and event, and
// one battle row per player and planet.
void registerAllianceChallenges(Registry& registry) {
    registry.schema(
        "alliance_challenges",
        {
            "CREATE TABLE alliance_challenge_events (id INTEGER PRIMARY KEY, registration_time INTEGER NOT NULL, "
            "start_time INTEGER NOT NULL, end_time INTEGER NOT NULL, paired INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE alliance_challenge_registrations (event_id INTEGER NOT NULL, alliance_id INTEGER NOT NULL, "
            "registered_by INTEGER NOT NULL, registered_at INTEGER NOT NULL, PRIMARY KEY (event_id, alliance_id));"
            "CREATE TABLE alliance_challenges (id INTEGER PRIMARY KEY, event_id INTEGER NOT NULL, alliance0 INTEGER "
            "NOT NULL, "
            "alliance1 INTEGER NOT NULL, player_count INTEGER NOT NULL, tier INTEGER NOT NULL, planet_count INTEGER "
            "NOT "
            "NULL, rarity_distribution TEXT NOT NULL, spaceship_distribution TEXT NOT NULL, reward_lunar_pool INTEGER "
            "NOT "
            "NULL, reward_stargems_pool INTEGER NOT NULL, winner_id INTEGER NOT NULL DEFAULT 0, ended INTEGER NOT NULL "
            "DEFAULT 0);"
            "CREATE TABLE alliance_challenge_planets (challenge_id INTEGER NOT NULL, planet_id INTEGER NOT NULL, "
            "defending_alliance_id INTEGER NOT NULL DEFAULT 0, defending_player_id INTEGER NOT NULL DEFAULT 0, "
            "defending_party TEXT, capture_time INTEGER NOT NULL DEFAULT 0, capture_count INTEGER NOT NULL DEFAULT 0, "
            "battle_record_id INTEGER NOT NULL DEFAULT 0, previous_player_id INTEGER NOT NULL DEFAULT 0, "
            "PRIMARY KEY (challenge_id, planet_id));"
            "CREATE TABLE alliance_challenge_players (challenge_id INTEGER NOT NULL, player_id INTEGER NOT NULL, "
            "alliance_id "
            "INTEGER NOT NULL, points INTEGER NOT NULL DEFAULT 0, owned_max INTEGER NOT NULL DEFAULT 0, held_total "
            "INTEGER NOT NULL DEFAULT 0, held_max INTEGER NOT NULL DEFAULT 0, attack_count INTEGER NOT NULL DEFAULT 0, "
            "attack_success INTEGER NOT NULL DEFAULT 0, neutral_attack_count INTEGER NOT NULL DEFAULT 0, "
            "neutral_attack_success INTEGER NOT NULL DEFAULT 0, defense_count INTEGER NOT NULL DEFAULT 0, "
            "defense_success INTEGER NOT NULL DEFAULT 0, reward_lunar INTEGER NOT NULL DEFAULT 0, reward_stargems "
            "INTEGER NOT NULL DEFAULT 0, reward_tokens INTEGER NOT NULL DEFAULT 0, reward_claimed INTEGER NOT NULL "
            "DEFAULT 0, PRIMARY KEY (challenge_id, player_id));"
            "CREATE TABLE alliance_challenge_attacks (challenge_id INTEGER NOT NULL, planet_id INTEGER NOT NULL, "
            "player_id "
            "INTEGER "
            "NOT NULL, defender_id INTEGER NOT NULL, started_at INTEGER NOT NULL, last_attack_time INTEGER NOT NULL, "
            "open INTEGER NOT NULL, PRIMARY KEY (challenge_id, planet_id, player_id));"
            "CREATE TABLE alliance_challenge_thefts (challenge_id INTEGER NOT NULL, planet_id INTEGER NOT NULL, "
            "planet_name "
            "TEXT "
            "NOT NULL, thief_id INTEGER NOT NULL, victim_id INTEGER NOT NULL, victim_alliance_id INTEGER NOT NULL, "
            "time INTEGER NOT NULL);",
        });
    registry.add("getChallengeInfo", &getChallengeInfo);
    registry.add("getChallengeInfoWithPlayers", &getChallengeInfoWithPlayers);
    registry.add("getChallengePlanetInfo", &getChallengePlanetInfo);
    registry.add("registerForChallenge", &registerForChallenge);
    registry.add("deregisterFromChallenge", &deregisterFromChallenge);
    registry.add("startChallengeBattle", &startChallengeBattle);
    registry.add("reportChallengeBattleResult", &reportChallengeBattleResult);
    registry.add("planetStolen", &planetStolen);
    registry.add("abandonChallengePlanet", &abandonChallengePlanet);
    registry.add("claimChallengeReward", &claimChallengeReward);
}

}  // namespace driftkin::server
