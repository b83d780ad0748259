// The state of the alliance challenges: the schedule of events, the pairing of registered alliances, who holds which
// planet and what it earns, the end with its rewards, and the records that the replies carry.
//
// Nothing runs on a timer: every call first brings the events and challenges that it touches up to the present, so
// a challenge pairs its alliances at the first look after its start and settles at the first look after its end.

#include "server/alliances/ChallengeRecords.h"

#include "platform/codec/Json.h"
#include "server/alliances/Alliances.h"

namespace driftkin::server::challenge {

namespace {

AllianceRoster& roster() {
    static AllianceRoster s_Roster;
    return s_Roster;
}

}  // namespace

std::optional<AllianceSeat> seatOf(Context& context, std::int64_t playerId) {
    return roster().seatOf ? roster().seatOf(context, playerId) : std::nullopt;
}

std::vector<std::int64_t> membersOf(Context& context, int allianceId) {
    return roster().membersOf ? roster().membersOf(context, allianceId) : std::vector<std::int64_t>{};
}

ValueMap failure(const std::string& message) {
    return ValueMap{{"success", false}, {"error", true}, {"errorMsg", message}};
}

namespace {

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

}  // namespace

int capturePoints(int stars) {
    return kCapturePoints[static_cast<std::size_t>(std::clamp(stars, 1, kMaxStars) - 1)];
}

namespace {

// ---- Events ----

/// Makes sure that the event of the schedule's present cycle exists.
void scheduleEvents(Context& context) {
    const std::int64_t cycle = settingSeconds(context, "cycle", kDefaultCycle);
    const std::int64_t anchor = settingSeconds(context, "anchor", 0);
    const std::int64_t opens = anchor + (context.now - anchor) / cycle * cycle;
    if (!context.db.value("SELECT id FROM alliance_challenge_events WHERE registration_time = ?", opens).isNull())
        return;
    const std::int64_t starts = opens + settingSeconds(context, "registration", kDefaultRegistration);
    context.db.run("INSERT INTO alliance_challenge_events (registration_time, start_time, end_time) VALUES (?, ?, ?)",
                   opens, starts, starts + settingSeconds(context, "active", kDefaultActive));
}

}  // namespace

/// The event whose registration opened last, or null.
Value currentEvent(Context& context) {
    scheduleEvents(context);
    return context.db.row(
        "SELECT * FROM alliance_challenge_events WHERE registration_time <= ? ORDER BY registration_time DESC, id DESC "
        "LIMIT 1",
        context.now);
}

int eventPhase(Context& context, const Value& event) {
    if (context.now < event["start_time"].asInt64()) return kStatusRegistrationOpen;
    return context.now < event["end_time"].asInt64() ? kStatusActive : kStatusEnded;
}

namespace {

ValueMap eventObject(Context& context, const Value& event) {
    return ValueMap{{"challengeEventId", event["id"].asInt()},
                    {"status", eventPhase(context, event)},
                    {"startTimeSec", event["start_time"].asInt64()},
                    {"endTimeSec", event["end_time"].asInt64()}};
}

}  // namespace

// ---- Pairing ----

void addParticipant(Context& context, std::int64_t challengeId, std::int64_t playerId, int allianceId) {
    context.db.run(
        "INSERT OR IGNORE INTO alliance_challenge_players (challenge_id, player_id, alliance_id) VALUES (?, ?, ?)",
        challengeId, playerId, allianceId);
}

namespace {

void createChallenge(Context& context, const Value& event, int alliance0, int alliance1) {
    const std::vector<std::int64_t> side0 = membersOf(context, alliance0);
    const std::vector<std::int64_t> side1 = membersOf(context, alliance1);
    const int players = static_cast<int>(side0.size() + side1.size());
    const int planets = planetCountFor(context, players);
    const std::int64_t id = context.db.insert(
        "INSERT INTO alliance_challenges (event_id, alliance0, alliance1, player_count, tier, planet_count, "
        "rarity_distribution, spaceship_distribution, reward_lunar_pool, reward_stargems_pool) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        event["id"].asInt(), alliance0, alliance1, players, static_cast<int>(settingNumber(context, "map", "tier", 0)),
        planets, settingText(context, "map", "rarityOrderDistribution", kDefaultRarityDistribution),
        settingText(context, "map", "spaceshipDistribution", kDefaultSpaceshipDistribution),
        players * static_cast<int>(settingNumber(context, "rewards", "lunarPerPlayer", kDefaultLunarPerPlayer)),
        players * static_cast<int>(settingNumber(context, "rewards", "starGemsPerPlayer", kDefaultStarGemsPerPlayer)));
    for (int planet = 0; planet < planets; ++planet)
        context.db.run("INSERT INTO alliance_challenge_planets (challenge_id, planet_id) VALUES (?, ?)", id, planet);
    for (const std::int64_t member : side0) addParticipant(context, id, member, alliance0);
    for (const std::int64_t member : side1) addParticipant(context, id, member, alliance1);
}

/// At the first look after an event's start, its registered alliances are paired in the order they registered. One
/// left over waits in matchmaking until the event ends.
void pairAlliances(Context& context, const Value& event) {
    if (event["paired"].asInt() != 0 || context.now < event["start_time"].asInt64()) return;
    context.db.run("UPDATE alliance_challenge_events SET paired = 1 WHERE id = ?", event["id"].asInt());
    const ValueList registered = context.db.rows(
        "SELECT alliance_id FROM alliance_challenge_registrations WHERE event_id = ? ORDER BY registered_at, rowid",
        event["id"].asInt());
    for (std::size_t i = 0; i + 1 < registered.size(); i += 2)
        createChallenge(context, event, registered[i]["alliance_id"].asInt(), registered[i + 1]["alliance_id"].asInt());
}

}  // namespace

// ---- Holding planets ----

void creditAlliance(Context& context, std::int64_t playerId, int allianceId, int points) {
    if (points <= 0) return;
    const auto membership = allianceMembershipOf(context, playerId);
    if (membership && membership->isMember() && membership->allianceId == allianceId)
        addAlliancePoints(context, playerId, points);
}

/// The planet's holder banks what holding it has earned so far, or up to `until`, the challenge's end.
void bankHold(Context& context, const Value& planet, std::optional<std::int64_t> until) {
    const std::int64_t holder = planet["defending_player_id"].asInt64();
    if (holder <= 0) return;
    const std::int64_t held = std::min(context.now, until.value_or(context.now)) - planet["capture_time"].asInt64();
    const int points = holdPoints(held);
    context.db.run(
        "UPDATE alliance_challenge_players SET points = points + ?, held_total = held_total + ?, held_max = "
        "MAX(held_max, ?) "
        "WHERE challenge_id = ? AND player_id = ?",
        points, std::max<std::int64_t>(0, held), std::max<std::int64_t>(0, held), planet["challenge_id"].asInt64(),
        holder);
    creditAlliance(context, holder, planet["defending_alliance_id"].asInt(), points);
}

void notePlanetsOwned(Context& context, std::int64_t challengeId, std::int64_t playerId) {
    context.db.run(
        "UPDATE alliance_challenge_players SET owned_max = MAX(owned_max, (SELECT COUNT(*) FROM "
        "alliance_challenge_planets WHERE "
        "challenge_id = ? AND defending_player_id = ?)) WHERE challenge_id = ? AND player_id = ?",
        challengeId, playerId, challengeId, playerId);
}

namespace {

// ---- The end ----

int sidePoints(Context& context, std::int64_t challengeId, int allianceId) {
    return context.db
        .value(
            "SELECT COALESCE(SUM(points), 0) FROM alliance_challenge_players WHERE challenge_id = ? AND alliance_id = "
            "?",
            challengeId, allianceId)
        .asInt();
}

void payRewards(Context& context, const Value& challenge, int allianceId, double share, int tokens) {
    const std::int64_t id = challenge["id"].asInt64();
    const int total = sidePoints(context, id, allianceId);
    if (total <= 0) return;
    const double lunar = challenge["reward_lunar_pool"].asNumber() * share;
    const double gems = challenge["reward_stargems_pool"].asNumber() * share;
    for (const Value& row :
         context.db.rows("SELECT player_id, points FROM alliance_challenge_players WHERE challenge_id = ? "
                         "AND alliance_id = ? AND points > 0",
                         id, allianceId)) {
        const double part = row["points"].asNumber() / total;
        context.db.run(
            "UPDATE alliance_challenge_players SET reward_lunar = ?, reward_stargems = ?, reward_tokens = ? WHERE "
            "challenge_id "
            "= ? AND player_id = ?",
            static_cast<std::int64_t>(std::floor(lunar * part)), static_cast<std::int64_t>(std::floor(gems * part)),
            tokens, id, row["player_id"].asInt64());
    }
}

/// Banks every hold up to the end, names the winner (none on equal points) and shares the pools out by points. The
/// first look after the end may come much later; holding earns nothing after the end.
void settle(Context& context, const Value& challenge) {
    const std::int64_t id = challenge["id"].asInt64();
    for (const Value& planet : context.db.rows(
             "SELECT * FROM alliance_challenge_planets WHERE challenge_id = ? AND defending_player_id > 0", id))
        bankHold(context, planet, challenge["end_time"].asInt64());
    const int alliance0 = challenge["alliance0"].asInt();
    const int alliance1 = challenge["alliance1"].asInt();
    const int points0 = sidePoints(context, id, alliance0);
    const int points1 = sidePoints(context, id, alliance1);
    const int winner = points0 == points1 ? 0 : (points0 > points1 ? alliance0 : alliance1);
    context.db.run("UPDATE alliance_challenges SET ended = 1, winner_id = ? WHERE id = ?", winner, id);
    const double winnerShare = settingNumber(context, "rewards", "winnerShare", kDefaultWinnerShare);
    const int tokensWin = static_cast<int>(settingNumber(context, "rewards", "tokensWin", kDefaultTokensWin));
    const int tokensLoss = static_cast<int>(settingNumber(context, "rewards", "tokensLoss", kDefaultTokensLoss));
    for (const int side : {alliance0, alliance1}) {
        const bool won = winner == side;
        const double share = winner == 0 ? 0.5 : (won ? winnerShare : 1 - winnerShare);
        payRewards(context, challenge, side, share, won ? tokensWin : tokensLoss);
    }
}

}  // namespace

/// Settles every challenge whose event has ended.
void settleDue(Context& context) {
    for (const Value& challenge :
         context.db.rows("SELECT c.*, e.end_time FROM alliance_challenges c JOIN alliance_challenge_events e ON e.id = "
                         "c.event_id WHERE c.ended = 0 AND e.end_time <= ? ORDER BY c.id",
                         context.now))
        settle(context, challenge);
}

namespace {

// ---- Status ----

Value challengeOf(Context& context, int eventId, int allianceId) {
    return context.db.row("SELECT * FROM alliance_challenges WHERE event_id = ? AND (alliance0 = ? OR alliance1 = ?)",
                          eventId, allianceId, allianceId);
}

}  // namespace

/// The alliance's place in the present event, and its challenge there (or null).
std::pair<int, Value> standing(Context& context, int allianceId) {
    const Value event = currentEvent(context);
    if (event.isNull() || allianceId <= 0) return {kStatusNone, Value()};
    const int eventId = event["id"].asInt();
    const bool registered =
        !context.db
             .value("SELECT 1 FROM alliance_challenge_registrations WHERE event_id = ? AND alliance_id = ?", eventId,
                    allianceId)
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

namespace {

// ---- Replies ----

Value partyOf(const Value& stored) {
    return stored.isNull() ? Value() : json::parse(stored.asText());
}

}  // namespace

ValueMap planetObject(Context& context, const Value& planet, std::int64_t viewer) {
    ValueMap object{{"planetId", planet["planet_id"].asInt()},
                    {"defendingAllianceId", planet["defending_alliance_id"].asInt()},
                    {"defendingPlayerId", planet["defending_player_id"].asInt64()},
                    {"captureTimeSec", planet["capture_time"].asInt64()},
                    {"captureCount", planet["capture_count"].asInt()},
                    {"battleRecordId", planet["battle_record_id"].asInt64()}};
    if (const Value party = partyOf(planet["defending_party"]); !party.isNull()) object.set("defendingParty", party);
    const Value last = context.db.value(
        "SELECT last_attack_time FROM alliance_challenge_attacks WHERE challenge_id = ? AND planet_id = ? AND "
        "player_id = ?",
        planet["challenge_id"].asInt64(), planet["planet_id"].asInt(), viewer);
    object.set("playerLastAttackTime", last.isNull() ? 0 : last.asInt64());
    return object;
}

ValueList defendingPetsOf(Context& context, std::int64_t challengeId, std::int64_t playerId) {
    ValueList pets;
    for (const Value& planet :
         context.db.rows("SELECT defending_party FROM alliance_challenge_planets WHERE challenge_id = ? AND "
                         "defending_player_id = ? ORDER BY planet_id",
                         challengeId, playerId)) {
        for (const Value& index : partyOf(planet["defending_party"]).list())
            if (index.asInt() != kEmptySlot) pets.push_back(index.asInt());
    }
    return pets;
}

namespace {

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
             .value(
                 "SELECT COUNT(*) FROM alliance_challenge_planets WHERE challenge_id = ? AND defending_player_id = ?",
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

}  // namespace

ValueMap challengeObject(Context& context, const Value& challenge, std::int64_t viewer, bool withPlayers) {
    const std::int64_t id = challenge["id"].asInt64();
    const int alliance0 = challenge["alliance0"].asInt();
    const int alliance1 = challenge["alliance1"].asInt();
    ValueList planets;
    for (const Value& planet :
         context.db.rows("SELECT * FROM alliance_challenge_planets WHERE challenge_id = ? ORDER BY planet_id", id))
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
             context.db.rows("SELECT * FROM alliance_challenge_players WHERE challenge_id = ? ORDER BY player_id", id))
            players.push_back(playerObject(context, row));
        object.set("challengePlayers", std::move(players));
    }
    return object;
}

Value participantRow(Context& context, std::int64_t challengeId, std::int64_t playerId) {
    return context.db.row("SELECT * FROM alliance_challenge_players WHERE challenge_id = ? AND player_id = ?",
                          challengeId, playerId);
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

}  // namespace driftkin::server::challenge

namespace driftkin::server {

using namespace challenge;

void setAllianceRoster(const AllianceRoster& newRoster) {
    roster() = newRoster;
}

ValueMap challengeFieldsOfAlliance(Context& context, int allianceId) {
    const auto [status, challenge] = standing(context, allianceId);
    const int won =
        context.db.value("SELECT COUNT(*) FROM alliance_challenges WHERE ended = 1 AND winner_id = ?", allianceId)
            .asInt();
    const int lost =
        context.db
            .value(
                "SELECT COUNT(*) FROM alliance_challenges WHERE ended = 1 AND winner_id <> 0 AND winner_id <> ? "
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
        "SELECT c.* FROM alliance_challenges c JOIN alliance_challenge_players p ON p.challenge_id = c.id WHERE "
        "c.ended = 1 AND "
        "p.player_id = ? AND p.reward_claimed = 0 ORDER BY c.id DESC LIMIT 1",
        playerId);
    if (!challenge.isNull()) reply.set("rewardChallengeState", challengeObject(context, challenge, playerId, true));
}

std::vector<ChallengeRival> challengeRivals(Context& context) {
    settleDue(context);
    std::vector<ChallengeRival> rivals;
    for (const Value& row :
         context.db.rows("SELECT id, alliance0, alliance1 FROM alliance_challenges WHERE ended = 0 ORDER BY id")) {
        const std::int64_t id = row["id"].asInt64();
        const int first = row["alliance0"].asInt();
        const int second = row["alliance1"].asInt();
        const int firstPoints = sidePoints(context, id, first);
        const int secondPoints = sidePoints(context, id, second);
        rivals.push_back(
            {.allianceId = first, .opponentId = second, .points = firstPoints, .opponentPoints = secondPoints});
        rivals.push_back(
            {.allianceId = second, .opponentId = first, .points = secondPoints, .opponentPoints = firstPoints});
    }
    return rivals;
}

ValueList challengeTheftsOf(Context& context, int allianceId, std::int64_t since) {
    ValueList thefts;
    for (const Value& row : context.db.rows("SELECT planet_id, planet_name, victim_id, thief_id, time FROM "
                                            "alliance_challenge_thefts WHERE victim_alliance_id "
                                            "= ? AND time >= ? ORDER BY time DESC, rowid DESC",
                                            allianceId, since))
        thefts.emplace_back(ValueMap{{"planetId", row["planet_id"].asInt()},
                                     {"planetName", row["planet_name"].asText()},
                                     {"victimId", row["victim_id"].asInt64()},
                                     {"thiefId", row["thief_id"].asInt64()},
                                     {"time", row["time"].asInt64()}});
    return thefts;
}

}  // namespace driftkin::server
