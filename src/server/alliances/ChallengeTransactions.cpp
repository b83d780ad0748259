// The alliance challenges: a schedule of events, registration, the pairing of registered alliances, the planets of each
// challenge and who holds them, the battles for them with their points, and the end with its rewards.
//
// Nothing runs on a timer: every call first brings the events and challenges that it touches up to the present, so
// a challenge pairs its alliances at the first look after its start and settles at the first look after its end.

#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "server/Features.h"
#include "server/alliances/Challenges.h"

namespace driftkin::server {
namespace {

// The alliance's challenge status, as the client knows it.
constexpr int kStatusNone = 0;
constexpr int kStatusRegistrationOpen = 1;
constexpr int kStatusRegistered = 2;
constexpr int kStatusMatchmaking = 3;
constexpr int kStatusActive = 4;
constexpr int kStatusEnded = 6;

constexpr int kResultVictory = 1;
constexpr int kResultLoss = 2;
constexpr int kRankCaptain = 1;
constexpr int kMinMembers = 8;
constexpr int kPartySize = 6;
constexpr int kEmptySlot = -1;
constexpr int kMaxStars = 3;
constexpr std::array<int, kMaxStars> kCapturePoints = {3, 5, 10};
// Holding a planet: each hour earns the rate of its block of six hours, one point more per block, at most four.
constexpr std::int64_t kHoldPeriodSeconds = 60 * 60;
constexpr int kHoldPeriodPoints = 1;
constexpr int kHoldPeriodPointsMax = 4;
constexpr int kHoldMetaPeriodCount = 6;
/// How long after a capture the capturer may still report whose planet it was.
constexpr std::int64_t kTheftReportSeconds = 15 * 60;
constexpr int kDefaultPlanetCount = 30;

// What content/server/challenges.yaml leaves out.
constexpr std::int64_t kDefaultCycle = 7 * 24 * 60 * 60;
constexpr std::int64_t kDefaultRegistration = 2 * 24 * 60 * 60;
constexpr std::int64_t kDefaultActive = 2 * 24 * 60 * 60;
constexpr int kDefaultLunarPerPlayer = 2000;
constexpr int kDefaultStarGemsPerPlayer = 10;
constexpr double kDefaultWinnerShare = 0.65;
constexpr int kDefaultTokensWin = 3;
constexpr int kDefaultTokensLoss = 1;
constexpr char kDefaultRarityDistribution[] = "2 2 2 1 1 1";
constexpr char kDefaultSpaceshipDistribution[] = "1";

AllianceRoster& roster() {
    static AllianceRoster s_Roster;
    return s_Roster;
}

std::optional<AllianceSeat> seatOf(Context& context, std::int64_t playerId) {
    return roster().seatOf ? roster().seatOf(context, playerId) : std::nullopt;
}

std::vector<std::int64_t> membersOf(Context& context, int allianceId) {
    return roster().membersOf ? roster().membersOf(context, allianceId) : std::vector<std::int64_t>{};
}

ValueMap failure(const std::string& message) {
    return ValueMap{{"success", false}, {"error", true}, {"errorMsg", message}};
}

// ---- Settings ----

Value setting(Context& context, const char* group, const char* name) {
    return context.data.file("challenges")[group][name];
}

std::int64_t settingSeconds(Context& context, const char* name, std::int64_t fallback) {
    const Value value = setting(context, "schedule", name);
    return value.isNull() || value.asNumber() <= 0 ? fallback : value.asInt64();
}

double settingNumber(Context& context, const char* group, const char* name, double fallback) {
    const Value value = setting(context, group, name);
    return value.isNull() ? fallback : value.asNumber();
}

std::string settingText(Context& context, const char* group, const char* name, const char* fallback) {
    const Value value = setting(context, group, name);
    return value.isNull() ? fallback : value.asText();
}

/// The most planets that a map of this many players may have, from the same table that the clients draw them by.
int planetCountFor(Context& context, int playerCount) {
    const Value rows = context.data.find("Macro.s_AllTags", "name", "challengeMapPlanetCounts")["valArr"];
    for (const Value& row : rows.list()) {
        if (playerCount <= row[0].asInt()) return std::max(1, static_cast<int>(std::ceil(row[2].asNumber())));
    }
    return kDefaultPlanetCount;
}

// ---- Points ----

/// What holding a planet for that long earns.
int holdPoints(std::int64_t seconds) {
    std::int64_t periods = std::max<std::int64_t>(0, seconds) / kHoldPeriodSeconds;
    int rate = 0;
    int points = 0;
    while (periods > 0) {
        rate = std::min(rate + kHoldPeriodPoints, kHoldPeriodPointsMax);
        const std::int64_t block = std::min<std::int64_t>(periods, kHoldMetaPeriodCount);
        points += rate * static_cast<int>(block);
        periods -= block;
    }
    return points;
}

int capturePoints(int stars) {
    return kCapturePoints[static_cast<std::size_t>(std::clamp(stars, 1, kMaxStars) - 1)];
}

// ---- Events ----

/// Makes sure that the event of the schedule's present cycle exists.
void scheduleEvents(Context& context) {
    const std::int64_t cycle = settingSeconds(context, "cycle", kDefaultCycle);
    const std::int64_t anchor = settingSeconds(context, "anchor", 0);
    const std::int64_t opens = anchor + (context.now - anchor) / cycle * cycle;
    if (!context.db.value("SELECT id FROM challenge_events WHERE registration_time = ?", opens).isNull()) return;
    const std::int64_t starts = opens + settingSeconds(context, "registration", kDefaultRegistration);
    context.db.run("INSERT INTO challenge_events (registration_time, start_time, end_time) VALUES (?, ?, ?)", opens,
                   starts, starts + settingSeconds(context, "active", kDefaultActive));
}

/// The event whose registration opened last, or null.
Value currentEvent(Context& context) {
    scheduleEvents(context);
    return context.db.row(
        "SELECT * FROM challenge_events WHERE registration_time <= ? ORDER BY registration_time DESC, id DESC LIMIT 1",
        context.now);
}

int eventPhase(Context& context, const Value& event) {
    if (context.now < event["start_time"].asInt64()) return kStatusRegistrationOpen;
    return context.now < event["end_time"].asInt64() ? kStatusActive : kStatusEnded;
}

ValueMap eventObject(Context& context, const Value& event) {
    return ValueMap{{"challengeEventId", event["id"].asInt()},
                    {"status", eventPhase(context, event)},
                    {"startTimeSec", event["start_time"].asInt64()},
                    {"endTimeSec", event["end_time"].asInt64()}};
}

// ---- Pairing ----

void addParticipant(Context& context, std::int64_t challengeId, std::int64_t playerId, int allianceId) {
    context.db.run("INSERT OR IGNORE INTO challenge_players (challenge_id, player_id, alliance_id) VALUES (?, ?, ?)",
                   challengeId, playerId, allianceId);
}

void createChallenge(Context& context, const Value& event, int alliance0, int alliance1) {
    const std::vector<std::int64_t> side0 = membersOf(context, alliance0);
    const std::vector<std::int64_t> side1 = membersOf(context, alliance1);
    const int players = static_cast<int>(side0.size() + side1.size());
    const int planets = planetCountFor(context, players);
    const std::int64_t id = context.db.insert(
        "INSERT INTO challenges (event_id, alliance0, alliance1, player_count, tier, planet_count, "
        "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        event["id"].asInt(), alliance0, alliance1, players, static_cast<int>(settingNumber(context, "map", "tier", 0)),
        planets, settingText(context, "map", "rarityOrderDistribution", kDefaultRarityDistribution),
        settingText(context, "map", "spaceshipDistribution", kDefaultSpaceshipDistribution),
        players * static_cast<int>(settingNumber(context, "rewards", "lunarPerPlayer", kDefaultLunarPerPlayer)),
        players * static_cast<int>(settingNumber(context, "rewards", "starGemsPerPlayer", kDefaultStarGemsPerPlayer)));
    for (int planet = 0; planet < planets; ++planet)
        context.db.run("INSERT INTO challenge_planets (challenge_id, planet_id) VALUES (?, ?)", id, planet);
    for (const std::int64_t member : side0) addParticipant(context, id, member, alliance0);
    for (const std::int64_t member : side1) addParticipant(context, id, member, alliance1);
}

/// At the first look after an event's start, its registered alliances are paired in the order they registered. One
/// left over waits in matchmaking until the event ends.
void pairAlliances(Context& context, const Value& event) {
    if (event["paired"].asInt() != 0 || context.now < event["start_time"].asInt64()) return;
    context.db.run("UPDATE challenge_events SET paired = 1 WHERE id = ?", event["id"].asInt());
    const ValueList registered = context.db.rows(
        "SELECT alliance_id FROM challenge_registrations WHERE event_id = ? ORDER BY registered_at, rowid",
        event["id"].asInt());
    for (std::size_t i = 0; i + 1 < registered.size(); i += 2)
        createChallenge(context, event, registered[i]["alliance_id"].asInt(), registered[i + 1]["alliance_id"].asInt());
}

// ---- Holding planets ----

/// The planet's holder banks what holding it has earned so far.
void bankHold(Context& context, const Value& planet) {
    const std::int64_t holder = planet["defending_player_id"].asInt64();
    if (holder <= 0) return;
    const std::int64_t held = context.now - planet["capture_time"].asInt64();
    context.db.run(
        "UPDATE challenge_players SET points = points + ?, held_total = held_total + ?, held_max = MAX(held_max, ?) "
        "WHERE challenge_id = ? AND player_id = ?",
        holdPoints(held), std::max<std::int64_t>(0, held), std::max<std::int64_t>(0, held),
        planet["challenge_id"].asInt64(), holder);
}

void notePlanetsOwned(Context& context, std::int64_t challengeId, std::int64_t playerId) {
    context.db.run(
        "UPDATE challenge_players SET owned_max = MAX(owned_max, (SELECT COUNT(*) FROM challenge_planets WHERE "
        "challenge_id = ? AND defending_player_id = ?)) WHERE challenge_id = ? AND player_id = ?",
        challengeId, playerId, challengeId, playerId);
}

// ---- The end ----

int sidePoints(Context& context, std::int64_t challengeId, int allianceId) {
    return context.db
        .value("SELECT COALESCE(SUM(points), 0) FROM challenge_players WHERE challenge_id = ? AND alliance_id = ?",
               challengeId, allianceId)
        .asInt();
}

void payRewards(Context& context, const Value& challenge, int allianceId, double share, int tokens) {
    const std::int64_t id = challenge["id"].asInt64();
    const int total = sidePoints(context, id, allianceId);
    if (total <= 0) return;
    const double lunar = challenge["reward_lunar_pool"].asNumber() * share;
    const double gems = challenge["reward_stargems_pool"].asNumber() * share;
    for (const Value& row : context.db.rows("SELECT player_id, points FROM challenge_players WHERE challenge_id = ? "
                                            "AND alliance_id = ? AND points > 0",
                                            id, allianceId)) {
        const double part = row["points"].asNumber() / total;
        context.db.run(
            "UPDATE challenge_players SET reward_lunar = ?, reward_stargems = ?, reward_tokens = ? WHERE challenge_id "
            "= ? AND player_id = ?",
            static_cast<std::int64_t>(std::floor(lunar * part)), static_cast<std::int64_t>(std::floor(gems * part)),
            tokens, id, row["player_id"].asInt64());
    }
}

/// Banks every hold, names the winner (none on equal points) and shares the pools out by points.
void settle(Context& context, const Value& challenge) {
    const std::int64_t id = challenge["id"].asInt64();
    for (const Value& planet :
         context.db.rows("SELECT * FROM challenge_planets WHERE challenge_id = ? AND defending_player_id > 0", id))
        bankHold(context, planet);
    const int alliance0 = challenge["alliance0"].asInt();
    const int alliance1 = challenge["alliance1"].asInt();
    const int points0 = sidePoints(context, id, alliance0);
    const int points1 = sidePoints(context, id, alliance1);
    const int winner = points0 == points1 ? 0 : (points0 > points1 ? alliance0 : alliance1);
    context.db.run("UPDATE challenges SET ended = 1, winner_id = ? WHERE id = ?", winner, id);
    const double winnerShare = settingNumber(context, "rewards", "winnerShare", kDefaultWinnerShare);
    const int tokensWin = static_cast<int>(settingNumber(context, "rewards", "tokensWin", kDefaultTokensWin));
    const int tokensLoss = static_cast<int>(settingNumber(context, "rewards", "tokensLoss", kDefaultTokensLoss));
    for (const int side : {alliance0, alliance1}) {
        const bool won = winner == side;
        const double share = winner == 0 ? 0.5 : (won ? winnerShare : 1 - winnerShare);
        payRewards(context, challenge, side, share, won ? tokensWin : tokensLoss);
    }
}

/// Settles every challenge whose event has ended.
void settleDue(Context& context) {
    for (const Value& challenge :
         context.db.rows("SELECT c.* FROM challenges c JOIN challenge_events e ON e.id = c.event_id "
                         "WHERE c.ended = 0 AND e.end_time <= ? ORDER BY c.id",
                         context.now))
        settle(context, challenge);
}

// ---- Status ----

Value challengeOf(Context& context, int eventId, int allianceId) {
    return context.db.row("SELECT * FROM challenges WHERE event_id = ? AND (alliance0 = ? OR alliance1 = ?)", eventId,
                          allianceId, allianceId);
}

/// The alliance's place in the present event, and its challenge there (or null).
std::pair<int, Value> standing(Context& context, int allianceId) {
    const Value event = currentEvent(context);
    if (event.isNull() || allianceId <= 0) return {kStatusNone, Value()};
    const int eventId = event["id"].asInt();
    const bool registered =
        !context.db
             .value("SELECT 1 FROM challenge_registrations WHERE event_id = ? AND alliance_id = ?", eventId, allianceId)
             .isNull();
    if (context.now < event["start_time"].asInt64())
        return {registered ? kStatusRegistered : kStatusRegistrationOpen, Value()};
    pairAlliances(context, event);
    settleDue(context);
    const Value challenge = challengeOf(context, eventId, allianceId);
    if (!challenge.isNull()) return {challenge["ended"].asInt() != 0 ? kStatusEnded : kStatusActive, challenge};
    if (registered && context.now < event["end_time"].asInt64()) return {kStatusMatchmaking, Value()};
    return {kStatusNone, Value()};
}

// ---- Replies ----

Value partyOf(const Value& stored) {
    return stored.isNull() ? Value() : json::parse(stored.asText());
}

ValueMap planetObject(Context& context, const Value& planet, std::int64_t viewer) {
    ValueMap object{{"planetId", planet["planet_id"].asInt()},
                    {"defendingAllianceId", planet["defending_alliance_id"].asInt()},
                    {"defendingPlayerId", planet["defending_player_id"].asInt64()},
                    {"captureTimeSec", planet["capture_time"].asInt64()},
                    {"captureCount", planet["capture_count"].asInt()},
                    {"battleRecordId", planet["battle_record_id"].asInt64()}};
    if (const Value party = partyOf(planet["defending_party"]); !party.isNull()) object.set("defendingParty", party);
    const Value last = context.db.value(
        "SELECT last_attack_time FROM challenge_attacks WHERE challenge_id = ? AND planet_id = ? AND player_id = ?",
        planet["challenge_id"].asInt64(), planet["planet_id"].asInt(), viewer);
    object.set("playerLastAttackTime", last.isNull() ? 0 : last.asInt64());
    return object;
}

ValueList defendingPetsOf(Context& context, std::int64_t challengeId, std::int64_t playerId) {
    ValueList pets;
    for (const Value& planet :
         context.db.rows("SELECT defending_party FROM challenge_planets WHERE challenge_id = ? AND "
                         "defending_player_id = ? ORDER BY planet_id",
                         challengeId, playerId)) {
        for (const Value& index : partyOf(planet["defending_party"]).list())
            if (index.asInt() != kEmptySlot) pets.push_back(index.asInt());
    }
    return pets;
}

ValueMap playerObject(Context& context, const Value& row) {
    const std::int64_t challengeId = row["challenge_id"].asInt64();
    const std::int64_t playerId = row["player_id"].asInt64();
    return ValueMap{
        {"playerId", playerId},
        {"challengeId", challengeId},
        {"allianceId", row["alliance_id"].asInt()},
        {"challengePets", ValueList()},
        {"defendingPets", defendingPetsOf(context, challengeId, playerId)},
        {"points", row["points"].asInt()},
        {"ownedPlanetsCount",
         context.db
             .value("SELECT COUNT(*) FROM challenge_planets WHERE challenge_id = ? AND defending_player_id = ?",
                    challengeId, playerId)
             .asInt()},
        {"ownedPlanetsMax", row["owned_max"].asInt()},
        {"heldPlanetSecondsTotal", row["held_total"].asInt64()},
        {"heldPlanetsSecondsMax", row["held_max"].asInt64()},
        {"attackCount", row["attack_count"].asInt()},
        {"attackSuccessCount", row["attack_success"].asInt()},
        {"neutralAttackCount", row["neutral_attack_count"].asInt()},
        {"neutralAttackSuccessCount", row["neutral_attack_success"].asInt()},
        {"defenseCount", row["defense_count"].asInt()},
        {"defenseSuccessCount", row["defense_success"].asInt()},
        {"rewardLunar", row["reward_lunar"].asInt()},
        {"rewardStarGems", row["reward_stargems"].asInt()},
        {"rewardTokens", row["reward_tokens"].asInt()},
        {"rewardClaimed", row["reward_claimed"].asInt()},
    };
}

ValueMap challengeObject(Context& context, const Value& challenge, std::int64_t viewer, bool withPlayers) {
    const std::int64_t id = challenge["id"].asInt64();
    const int alliance0 = challenge["alliance0"].asInt();
    const int alliance1 = challenge["alliance1"].asInt();
    ValueList planets;
    for (const Value& planet :
         context.db.rows("SELECT * FROM challenge_planets WHERE challenge_id = ? ORDER BY planet_id", id))
        planets.push_back(planetObject(context, planet, viewer));
    ValueMap object{{"challengeEventId", challenge["event_id"].asInt()},
                    {"challengeId", id},
                    {"status", challenge["ended"].asInt() != 0 ? kStatusEnded : kStatusActive},
                    {"allianceId0", alliance0},
                    {"allianceId1", alliance1},
                    {"rarityOrderDistribution", challenge["rarity_distribution"].asText()},
                    {"spaceshipDistribution", challenge["spaceship_distribution"].asText()},
                    {"points0", sidePoints(context, id, alliance0)},
                    {"points1", sidePoints(context, id, alliance1)},
                    {"winnerId", challenge["winner_id"].asInt()},
                    {"playerCount", challenge["player_count"].asInt()},
                    {"tier", challenge["tier"].asInt()},
                    {"rewardLunarPool", challenge["reward_lunar_pool"].asInt()},
                    {"rewardStarGemsPool", challenge["reward_stargems_pool"].asInt()},
                    {"challengePlanets", std::move(planets)}};
    if (withPlayers) {
        ValueList players;
        for (const Value& row :
             context.db.rows("SELECT * FROM challenge_players WHERE challenge_id = ? ORDER BY player_id", id))
            players.push_back(playerObject(context, row));
        object.set("challengePlayers", std::move(players));
    }
    return object;
}

Value participantRow(Context& context, std::int64_t challengeId, std::int64_t playerId) {
    return context.db.row("SELECT * FROM challenge_players WHERE challenge_id = ? AND player_id = ?", challengeId,
                          playerId);
}

/// The whole state that a member of an alliance sees. A member who joined the alliance after the pairing takes part
/// from the first look on.
ValueMap challengeInfo(Call& call, bool withPlayers) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    if (!seat) return ValueMap{{"success", true}, {"status", kStatusNone}};
    const auto [status, challenge] = standing(call, seat->allianceId);
    ValueMap reply{{"success", true}, {"status", status}};
    if (const Value event = currentEvent(call); !event.isNull() && status != kStatusNone)
        reply.set("challengeEvent", eventObject(call, event));
    if (challenge.isNull()) return reply;
    const std::int64_t challengeId = challenge["id"].asInt64();
    if (status == kStatusActive) addParticipant(call, challengeId, call.playerId, seat->allianceId);
    // The results of an ended challenge need its participants.
    reply.set("challenge", challengeObject(call, challenge, call.playerId, withPlayers || status == kStatusEnded));
    if (const Value row = participantRow(call, challengeId, call.playerId); !row.isNull())
        reply.set("challengePlayer", playerObject(call, row));
    return reply;
}

/// The caller's active challenge and participant row, or the reason there is none.
struct Battlefield {
    Value challenge;
    Value participant;
    std::string refusal;
};

Battlefield battlefield(Call& call) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    if (!seat) return {.refusal = "challenge_error_not_member"};
    const auto [status, challenge] = standing(call, seat->allianceId);
    if (status != kStatusActive) return {.refusal = "challenge_error_not_active"};
    const Value participant = participantRow(call, challenge["id"].asInt64(), call.playerId);
    if (participant.isNull()) return {.refusal = "challenge_error_not_participant"};
    return {.challenge = challenge, .participant = participant};
}

Value planetRow(Call& call, const Value& challenge, int planetId) {
    const Value planet = call.db.row("SELECT * FROM challenge_planets WHERE challenge_id = ? AND planet_id = ?",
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

ValueList getChallengePlanetInfo(Call& call, int planetId, bool /*wantRecord*/) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    return listOf(
        ValueMap{{"success", true},
                 {"challengePlanet", planetObject(call, planetRow(call, field.challenge, planetId), call.playerId)}});
}

/// Leaders and captains register their alliance while registration is open.
std::string registrationRefusal(Call& call, const std::optional<AllianceSeat>& seat, const Value& event) {
    if (!seat) return "challenge_error_not_member";
    if (seat->rank > kRankCaptain) return "challenge_error_rank";
    if (event.isNull() || eventPhase(call, event) != kStatusRegistrationOpen)
        return "challenge_error_registration_closed";
    return {};
}

ValueList registerForChallenge(Call& call) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    const Value event = currentEvent(call);
    if (const std::string refusal = registrationRefusal(call, seat, event); !refusal.empty())
        return listOf(failure(refusal));
    if (std::ssize(membersOf(call, seat->allianceId)) < kMinMembers) return listOf(failure("challenge_reg_error_min"));
    const int changed = call.db.run(
        "INSERT OR IGNORE INTO challenge_registrations (event_id, alliance_id, registered_by, registered_at) "
        "VALUES (?, ?, ?, ?)",
        event["id"].asInt(), seat->allianceId, call.playerId, call.now);
    return listOf(ValueMap{{"success", true}, {"changed", changed > 0}});
}

ValueList deregisterFromChallenge(Call& call) {
    const std::optional<AllianceSeat> seat = seatOf(call, call.playerId);
    const Value event = currentEvent(call);
    if (const std::string refusal = registrationRefusal(call, seat, event); !refusal.empty())
        return listOf(failure(refusal));
    const int changed = call.db.run("DELETE FROM challenge_registrations WHERE event_id = ? AND alliance_id = ?",
                                    event["id"].asInt(), seat->allianceId);
    return listOf(ValueMap{{"success", true}, {"changed", changed > 0}});
}

/// A battle on a planet begins only against the holder that the attacker saw, and never on the side's own planet.
ValueList startChallengeBattle(Call& call, int planetId, std::int64_t defenderId) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    const Value planet = planetRow(call, field.challenge, planetId);
    if (planet["defending_alliance_id"].asInt() == field.participant["alliance_id"].asInt())
        return listOf(failure("challenge_error_own_planet"));
    if (planet["defending_player_id"].asInt64() != defenderId) return listOf(failure("challenge_error_planet_changed"));
    call.db.run(
        "INSERT OR REPLACE INTO challenge_attacks (challenge_id, planet_id, player_id, defender_id, started_at, "
        "last_attack_time, open) VALUES (?, ?, ?, ?, ?, ?, 1)",
        field.challenge["id"].asInt64(), planetId, call.playerId, defenderId, call.now, call.now);
    return listOf(ValueMap{{"success", true}});
}

/// Six beast indices of the player, -1 for an empty slot, at least one beast, none twice and none that already defends
/// another planet of the challenge.
ValueList checkedParty(Call& call, const Value& party, std::int64_t challengeId) {
    if (!party.isList() || party.list().size() != kPartySize) throw Refusal("a defending party has six slots");
    std::set<int> seen;
    for (const Value& defending : defendingPetsOf(call, challengeId, call.playerId)) seen.insert(defending.asInt());
    ValueList checked;
    bool anyBeast = false;
    for (const Value& slot : party.list()) {
        const int index = slot.isNull() ? kEmptySlot : slot.asInt();
        if (index < kEmptySlot) throw Refusal("no such beast");
        if (index != kEmptySlot) {
            if (!seen.insert(index).second) throw Refusal("a beast defends one planet at a time");
            anyBeast = true;
        }
        checked.push_back(index);
    }
    if (!anyBeast) throw Refusal("a planet needs a defender");
    return checked;
}

void capture(Call& call, const Value& challenge, const Value& participant, const Value& planet, const Value& party,
             int stars, std::int64_t battleId) {
    const std::int64_t challengeId = challenge["id"].asInt64();
    const ValueList defenders = checkedParty(call, party, challengeId);
    const std::int64_t previous = planet["defending_player_id"].asInt64();
    bankHold(call, planet);
    if (previous > 0)
        call.db.run(
            "UPDATE challenge_players SET defense_count = defense_count + 1 WHERE challenge_id = ? AND player_id = ?",
            challengeId, previous);
    call.db.run(
        "UPDATE challenge_players SET attack_success = attack_success + 1, neutral_attack_success = "
        "neutral_attack_success + ?, points = points + ? WHERE challenge_id = ? AND player_id = ?",
        previous > 0 ? 0 : 1, capturePoints(stars), challengeId, call.playerId);
    call.db.run(
        "UPDATE challenge_planets SET defending_alliance_id = ?, defending_player_id = ?, defending_party = ?, "
        "capture_time = ?, capture_count = capture_count + 1, battle_record_id = ?, previous_player_id = ? "
        "WHERE challenge_id = ? AND planet_id = ?",
        participant["alliance_id"].asInt(), call.playerId, json::stringify(Value(defenders)), call.now, battleId,
        previous, challengeId, planet["planet_id"].asInt());
    notePlanetsOwned(call, challengeId, call.playerId);
}

ValueList reportChallengeBattleResult(Call& call, int planetId, int result, const Value& party, int stars,
                                      int /*rarityOrderCap*/, int /*planetNameId*/, std::int64_t battleId) {
    if (result != kResultVictory && result != kResultLoss) throw Refusal("a battle is won or lost");
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    const std::int64_t challengeId = field.challenge["id"].asInt64();
    const Value planet = planetRow(call, field.challenge, planetId);
    const Value attack = call.db.row(
        "SELECT * FROM challenge_attacks WHERE challenge_id = ? AND planet_id = ? AND player_id = ? AND open = 1",
        challengeId, planetId, call.playerId);
    if (attack.isNull()) throw Refusal("no battle was started on this planet");
    call.db.run("UPDATE challenge_attacks SET open = 0 WHERE challenge_id = ? AND planet_id = ? AND player_id = ?",
                challengeId, planetId, call.playerId);
    const std::int64_t defender = attack["defender_id"].asInt64();
    call.db.run(
        "UPDATE challenge_players SET attack_count = attack_count + 1, neutral_attack_count = neutral_attack_count + ? "
        "WHERE challenge_id = ? AND player_id = ?",
        defender > 0 ? 0 : 1, challengeId, call.playerId);
    // A planet that changed hands during the battle stays with its new holder: the battle was against the old one.
    const bool sameHolder = planet["defending_player_id"].asInt64() == defender;
    if (result == kResultVictory && sameHolder) {
        capture(call, field.challenge, field.participant, planet, party, stars, battleId);
    } else if (result == kResultLoss && sameHolder && defender > 0) {
        call.db.run(
            "UPDATE challenge_players SET defense_count = defense_count + 1, defense_success = defense_success + 1 "
            "WHERE challenge_id = ? AND player_id = ?",
            challengeId, defender);
    }
    return listOf(challengeInfo(call, false));
}

/// Kept for the alliance's board; only a capture of this player's planet, just made by the caller, counts.
void planetStolen(Call& call, std::int64_t previousDefenderId, const std::string& planetName) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return;
    const Value planet = call.db.row(
        "SELECT planet_id FROM challenge_planets WHERE challenge_id = ? AND defending_player_id = ? AND "
        "previous_player_id = ? AND capture_time >= ? ORDER BY capture_time DESC LIMIT 1",
        field.challenge["id"].asInt64(), call.playerId, previousDefenderId, call.now - kTheftReportSeconds);
    if (planet.isNull()) throw Refusal("no planet of that player was taken");
    const std::optional<AllianceSeat> victim = seatOf(call, previousDefenderId);
    call.db.run(
        "INSERT INTO challenge_thefts (challenge_id, planet_id, planet_name, thief_id, victim_id, victim_alliance_id, "
        "time) VALUES (?, ?, ?, ?, ?, ?, ?)",
        field.challenge["id"].asInt64(), planet["planet_id"].asInt(), unicode::substr(planetName, 0, 64), call.playerId,
        previousDefenderId, victim ? victim->allianceId : 0, call.now);
}

ValueList abandonChallengePlanet(Call& call, int planetId) {
    const Battlefield field = battlefield(call);
    if (!field.refusal.empty()) return listOf(failure(field.refusal));
    const Value planet = planetRow(call, field.challenge, planetId);
    if (planet["defending_player_id"].asInt64() != call.playerId) return listOf(failure("challenge_error_not_owner"));
    bankHold(call, planet);
    call.db.run(
        "UPDATE challenge_planets SET defending_alliance_id = 0, defending_player_id = 0, defending_party = NULL, "
        "capture_time = 0, previous_player_id = ? WHERE challenge_id = ? AND planet_id = ?",
        call.playerId, field.challenge["id"].asInt64(), planetId);
    return listOf(challengeInfo(call, false));
}

void claimChallengeReward(Call& call, std::int64_t challengeId) {
    if (call.db.value("SELECT ended FROM challenges WHERE id = ?", challengeId).asInt() == 0)
        throw Refusal("the challenge has not ended");
    if (call.db.run("UPDATE challenge_players SET reward_claimed = 1 WHERE challenge_id = ? AND player_id = ?",
                    challengeId, call.playerId) == 0)
        throw Refusal("no part in that challenge");
}

}  // namespace

void setAllianceRoster(const AllianceRoster& newRoster) {
    roster() = newRoster;
}

ValueMap challengeFieldsOfAlliance(Context& context, int allianceId) {
    const auto [status, challenge] = standing(context, allianceId);
    const int won =
        context.db.value("SELECT COUNT(*) FROM challenges WHERE ended = 1 AND winner_id = ?", allianceId).asInt();
    const int lost = context.db
                         .value(
                             "SELECT COUNT(*) FROM challenges WHERE ended = 1 AND winner_id <> 0 AND winner_id <> ? "
                             "AND (alliance0 = ? OR alliance1 = ?)",
                             allianceId, allianceId, allianceId)
                         .asInt();
    return ValueMap{{"status", status},
                    {"active_challenge_id", status == kStatusActive ? challenge["id"].asInt() : 0},
                    {"challenges_won", won},
                    {"challenges_lost", lost}};
}

void addRewardChallengeState(Context& context, std::int64_t playerId, ValueMap& reply) {
    settleDue(context);
    const Value challenge = context.db.row(
        "SELECT c.* FROM challenges c JOIN challenge_players p ON p.challenge_id = c.id WHERE c.ended = 1 AND "
        "p.player_id = ? AND p.reward_claimed = 0 ORDER BY c.id DESC LIMIT 1",
        playerId);
    if (!challenge.isNull()) reply.set("rewardChallengeState", challengeObject(context, challenge, playerId, true));
}

ValueList challengeTheftsOf(Context& context, int allianceId, std::int64_t since) {
    ValueList thefts;
    for (const Value& row : context.db.rows(
             "SELECT planet_id, planet_name, victim_id, thief_id, time FROM challenge_thefts WHERE victim_alliance_id "
             "= ? AND time >= ? ORDER BY time DESC, rowid DESC",
             allianceId, since))
        thefts.emplace_back(ValueMap{{"planetId", row["planet_id"].asInt()},
                                     {"planetName", row["planet_name"].asText()},
                                     {"victimId", row["victim_id"].asInt64()},
                                     {"thiefId", row["thief_id"].asInt64()},
                                     {"time", row["time"].asInt64()}});
    return thefts;
}

void registerChallenges(Registry& registry) {
    registry.schema(
        "challenges",
        {
            "CREATE TABLE challenge_events (id INTEGER PRIMARY KEY, registration_time INTEGER NOT NULL, "
            "start_time INTEGER NOT NULL, end_time INTEGER NOT NULL, paired INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE challenge_registrations (event_id INTEGER NOT NULL, alliance_id INTEGER NOT NULL, "
            "registered_by INTEGER NOT NULL, registered_at INTEGER NOT NULL, PRIMARY KEY (event_id, alliance_id));"
            "CREATE TABLE challenges (id INTEGER PRIMARY KEY, event_id INTEGER NOT NULL, alliance0 INTEGER NOT NULL, "
            "alliance1 INTEGER NOT NULL, player_count INTEGER NOT NULL, tier INTEGER NOT NULL, planet_count INTEGER "
            "NOT "
            "NULL, rarity_distribution TEXT NOT NULL, spaceship_distribution TEXT NOT NULL, reward_lunar_pool INTEGER "
            "NOT "
            "NULL, reward_stargems_pool INTEGER NOT NULL, winner_id INTEGER NOT NULL DEFAULT 0, ended INTEGER NOT NULL "
            "DEFAULT 0);"
            "CREATE TABLE challenge_planets (challenge_id INTEGER NOT NULL, planet_id INTEGER NOT NULL, "
            "defending_alliance_id INTEGER NOT NULL DEFAULT 0, defending_player_id INTEGER NOT NULL DEFAULT 0, "
            "defending_party TEXT, capture_time INTEGER NOT NULL DEFAULT 0, capture_count INTEGER NOT NULL DEFAULT 0, "
            "battle_record_id INTEGER NOT NULL DEFAULT 0, previous_player_id INTEGER NOT NULL DEFAULT 0, "
            "PRIMARY KEY (challenge_id, planet_id));"
            "CREATE TABLE challenge_players (challenge_id INTEGER NOT NULL, player_id INTEGER NOT NULL, alliance_id "
            "INTEGER NOT NULL, points INTEGER NOT NULL DEFAULT 0, owned_max INTEGER NOT NULL DEFAULT 0, held_total "
            "INTEGER NOT NULL DEFAULT 0, held_max INTEGER NOT NULL DEFAULT 0, attack_count INTEGER NOT NULL DEFAULT 0, "
            "attack_success INTEGER NOT NULL DEFAULT 0, neutral_attack_count INTEGER NOT NULL DEFAULT 0, "
            "neutral_attack_success INTEGER NOT NULL DEFAULT 0, defense_count INTEGER NOT NULL DEFAULT 0, "
            "defense_success INTEGER NOT NULL DEFAULT 0, reward_lunar INTEGER NOT NULL DEFAULT 0, reward_stargems "
            "INTEGER NOT NULL DEFAULT 0, reward_tokens INTEGER NOT NULL DEFAULT 0, reward_claimed INTEGER NOT NULL "
            "DEFAULT 0, PRIMARY KEY (challenge_id, player_id));"
            "CREATE TABLE challenge_attacks (challenge_id INTEGER NOT NULL, planet_id INTEGER NOT NULL, player_id "
            "INTEGER "
            "NOT NULL, defender_id INTEGER NOT NULL, started_at INTEGER NOT NULL, last_attack_time INTEGER NOT NULL, "
            "open INTEGER NOT NULL, PRIMARY KEY (challenge_id, planet_id, player_id));"
            "CREATE TABLE challenge_thefts (challenge_id INTEGER NOT NULL, planet_id INTEGER NOT NULL, planet_name "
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
