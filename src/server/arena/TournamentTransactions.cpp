// The multiplayer tournaments: the schedule of events, registration, the pools drawn at each start, the battles
// fought in a pool, the medals they move, and the rewards that a player collects once a pool has ended.

#include "server/arena/Tournaments.h"
#include "server/raids/BattleRecords.h"

namespace driftkin::server {
namespace {

// The tournament state lives in database tables and is moved on by requests, with no timer in this
// code: advance() writes the events that are due, enters the server's own players and draws the
// pools of started events. The loading calls then turn those rows into what the client reads. A
// fight takes two steps: tournamentChargeAttack checks the pair, spends an attack and stores the
// stakes in an open battle row, and tournamentBattleVictory settles that row once. Both work on
// the member rows, which hold tokens, attacks left, the lock against other attackers and the
// collected flag. After the event ends, claimTournamentRewards sets that flag, and a pool stays
// listed at least until then.
enum Status : int {
    kStatusRegistrationOpen = 1,
    kStatusActive = 4,
    kStatusClosing = 5,
    kStatusEnded = 6,
};

constexpr int kNoAlliance = -1;
/// A tournament party is made of beasts of the event's rarity at this level.
constexpr int kTournamentLevel = 25;
// eligibleBeasts stops counting at this number and registration demands it, so both must keep
// using the same constant.
constexpr int kLeastEligibleBeasts = 6;
constexpr int kDefaultLevel = 1;
constexpr int kNoTitle = -1;
// The fewest players a pool can hold. It bounds the configured pool size from below, decides
// whether pools are drawn at all, and marks a last pool that must be merged.
constexpr int kLeastPool = 2;

/// The schedule and the stakes, from content/server/tournaments.yaml.
struct Rules {
    // The moment at which cycle 0 opens; every other opening is counted from here. It is compared
    // with call.now, so it must be in the same unit as the server's time.
    std::int64_t firstRegistration = 0;
    // The distance between two openings. Zero or less switches the schedule off, which also keeps
    // scheduleEvents from dividing by zero.
    std::int64_t every = 0;
    std::int64_t registration = 0;
    std::int64_t length = 0;
    // How long an ended event stays listed. A pool whose rewards are not collected is listed
    // beyond this.
    std::int64_t keepEnded = 0;
    // The usual upper limit for a pool; the merge in drawPools can exceed it by one.
    std::size_t poolSize = 0;
    int tokens = 0;
    int attacks = 0;
    // The medals at stake between two players with equal counts; stakes() moves the figure up or
    // down from here.
    int medalSwing = 0;
    int leastSwing = 0;
    // How many medals of difference shift the stakes by one. It is a divisor, so it must stay at
    // least 1.
    int medalsPerSwingStep = 1;
    std::int64_t attackLock = 0;
    std::vector<std::string> rarities;
    std::vector<int> restrictions;
};

// Reads the content again for each call that needs it, so no parsed copy is kept between requests.
// The two lower limits applied here are relied on by drawPools, advance and stakes.
Rules rulesOf(Call& call) {
    const Value file = call.data.file("tournaments");
    Rules rules;
    rules.firstRegistration = file["firstRegistration"].asInt64();
    rules.every = file["every"].asInt64();
    rules.registration = file["registration"].asInt64();
    rules.length = file["length"].asInt64();
    rules.keepEnded = file["keepEnded"].asInt64();
    // The limit is applied while the number is still signed: a negative size cast first would
    // become a huge unsigned one. It also keeps the `poolSize - 1` passed to enterResidents at 1
    // or more.
    rules.poolSize = static_cast<std::size_t>(std::max(kLeastPool, file["poolSize"].asInt()));
    rules.tokens = file["tokens"].asInt();
    rules.attacks = file["attacks"].asInt();
    rules.medalSwing = file["medalSwing"].asInt();
    rules.leastSwing = file["leastSwing"].asInt();
    rules.medalsPerSwingStep = std::max(1, file["medalsPerSwingStep"].asInt());
    rules.attackLock = file["attackLock"].asInt64();
    for (const Value& rarity : file["rarities"].list()) rules.rarities.push_back(rarity.asText());
    for (const Value& restriction : file["restrictions"].list()) rules.restrictions.push_back(restriction.asInt());
    return rules;
}

// ---- The schedule ----

/// Writes the events whose registration has opened and that are still listed, the newest included.
void scheduleEvents(Call& call, const Rules& rules) {
    // The later steps need these checks: the interval is a divisor, the number of rarities is a
    // modulus, and a time before the first opening would give a cycle that does not exist.
    if (rules.every <= 0 || rules.rarities.empty() || call.now < rules.firstRegistration) return;
    const std::int64_t newest = (call.now - rules.firstRegistration) / rules.every;
    const std::int64_t listedFor = rules.registration + rules.length + rules.keepEnded;
    // Goes back far enough to catch up on events missed while no request came, with one cycle to
    // spare for the rounding. With an interval of 7, a listing time of 10 and newest cycle 5,
    // oldest is 5 - 1 - 1 = 3. Cycles before 0 are cut off.
    const std::int64_t oldest = std::max<std::int64_t>(0, newest - listedFor / rules.every - 1);
    for (std::int64_t cycle = oldest; cycle <= newest; ++cycle) {
        const std::int64_t opens = rules.firstRegistration + cycle * rules.every;
        const auto turn = static_cast<std::size_t>(cycle);
        // Rarities and restrictions rotate independently by cycle number. With 3 rarities and 2
        // restrictions, cycle 4 takes rarity 1 and restriction 0, and a pairing returns after 6
        // cycles.
        const std::string& rarity = rules.rarities[turn % rules.rarities.size()];
        const int restriction = rules.restrictions.empty() ? 0 : rules.restrictions[turn % rules.restrictions.size()];
        // The id comes from the cycle number, so running this again meets the existing row and
        // leaves it alone, along with its pooled mark. It also means that new lengths or rarities
        // in the content don't change events already written.
        call.db.run(
            "INSERT OR IGNORE INTO tournament_events (id, rarity, restrict_id, registration_started_at, started_at, "
            "finished_at) VALUES (?, ?, ?, ?, ?, ?)",
            cycle + 1, rarity, restriction, opens, opens + rules.registration,
            opens + rules.registration + rules.length);
    }
}

/// The best first; a pool takes its cup and tier from its best player.
ValueList rankedRegistrations(Call& call, const Value& event) {
    // Counts only medals of the event's own rarity, and a player without a medal row ranks as 0.
    // Equal counts go to the earlier registration and then to the lower player id, so the order is
    // fully determined. formPools relies on the first row being the best.
    return call.db.rows(
        "SELECT r.player_id AS player_id, COALESCE(m.medals, 0) AS medals FROM tournament_registrations r "
        "LEFT JOIN tournament_medals m ON m.player_id = r.player_id AND m.rarity = ? WHERE r.event_id = ? "
        "ORDER BY medals DESC, r.registered_at, r.player_id",
        event["rarity"].asText(), event["id"].asInt64());
}

/// Splits the ranked players into pools of at most the pool size; a last pool of one joins the one before it.
std::vector<std::vector<Value>> drawPools(const ValueList& ranked, std::size_t poolSize) {
    std::vector<std::vector<Value>> pools;
    for (const Value& player : ranked) {
        // Opens a new pool only when a player is there to fill it, so no pool is ever empty and
        // front() can be used on each of them.
        if (pools.empty() || pools.back().size() >= poolSize) pools.emplace_back();
        pools.back().push_back(player);
    }
    // Seven players with a pool size of 3 are first split into 3, 3 and 1, and then become 3 and
    // 4. A single pool is left as it is, having no pool before it to join; formPools keeps a lone
    // player from getting this far.
    if (pools.size() > 1 && pools.back().size() < kLeastPool) {
        pools[pools.size() - 2].push_back(pools.back().front());
        pools.pop_back();
    }
    return pools;
}

// Turns the registrations of a started event into pools and member rows, then marks the event so
// that this happens once. The registrations stay in place, since eventStatus compares them with
// the pools to find players left without one.
void formPools(Call& call, const Rules& rules, const Value& event) {
    const ValueList ranked = rankedRegistrations(call, event);
    // A lone registered player meets nobody: the event closes for them.
    if (ranked.size() >= kLeastPool) {
        for (const std::vector<Value>& members : drawPools(ranked, rules.poolSize)) {
            // drawPools keeps the ranking, so the first member has the most medals in the pool.
            const int best = members.front()["medals"].asInt();
            const std::int64_t pool =
                call.db.insert("INSERT INTO tournament_pools (event_id, cup, tier) VALUES (?, ?, ?)",
                               event["id"].asInt64(), tournamentCup(call, best), tournamentTier(call, best));
            // Everybody starts with the same tokens and attacks, whatever their rank. Wins,
            // losses, the lock and the collected flag start from the defaults of the table.
            for (const Value& member : members)
                call.db.run("INSERT INTO tournament_members (pool_id, player_id, token, attacks) VALUES (?, ?, ?, ?)",
                            pool, member["player_id"].asInt64(), rules.tokens, rules.attacks);
        }
    }
    // Set even when too few players registered; otherwise the event would be picked up again by
    // every later advance().
    call.db.run("UPDATE tournament_events SET pooled = 1 WHERE id = ?", event["id"].asInt64());
}

/// Brings the events and pools up to the server's time.
void advance(Call& call) {
    // The order of the steps matters. Events must be written before they can be entered or drawn,
    // and ended ones must be marked as pooled before the last query, which would otherwise draw
    // pools for them.
    const Rules rules = rulesOf(call);
    scheduleEvents(call, rules);
    // An event that ended while nobody asked (the server was stopped) gets no pools: nobody could have fought in them.
    call.db.run("UPDATE tournament_events SET pooled = 1 WHERE pooled = 0 AND finished_at <= ?", call.now);
    // Only events still open for registration are taken, so the server's players are entered
    // before the draw and never after the start. The limit of one less than the pool size leaves a
    // place: with a size of 10, nine of them and one player fill exactly one pool.
    for (const Value& event :
         call.db.rows("SELECT id, rarity, restrict_id, registration_started_at FROM tournament_events "
                      "WHERE residents_entered = 0 AND registration_started_at <= ? AND started_at > ?",
                      call.now, call.now))
        enterResidents(call, event, rules.keepEnded, rules.poolSize - 1);
    for (const Value& event :
         call.db.rows("SELECT id, rarity FROM tournament_events WHERE pooled = 0 AND started_at <= ?", call.now))
        formPools(call, rules, event);
}

// ---- Rows as the client reads them ----

bool isRegistered(Call& call, std::int64_t eventId) {
    return !call.db
                .value("SELECT 1 FROM tournament_registrations WHERE event_id = ? AND player_id = ?", eventId,
                       call.playerId)
                .isNull();
}

// Member rows carry no event id, so the event is reached through the pool.
bool hasPool(Call& call, std::int64_t eventId) {
    return !call.db
                .value(
                    "SELECT 1 FROM tournament_members m JOIN tournament_pools p ON p.id = m.pool_id "
                    "WHERE p.event_id = ? AND m.player_id = ?",
                    eventId, call.playerId)
                .isNull();
}

/// As the caller sees it: after the start, an event without a pool for a registered player is closing for them.
int eventStatus(Call& call, const Value& event) {
    // The start belongs to the running time and the end does not, matching inRegistration and
    // refusalToAttack. At exactly started_at, registration is closed and the event counts as
    // started.
    if (call.now < event["started_at"].asInt64()) return kStatusRegistrationOpen;
    if (call.now >= event["finished_at"].asInt64()) return kStatusEnded;
    const std::int64_t id = event["id"].asInt64();
    return isRegistered(call, id) && !hasPool(call, id) ? kStatusClosing : kStatusActive;
}

// Serves rows of tournament_events as well as those of ownPools, which for that reason must select
// the event's id as `id` and the pool's as `pool_id`. A query that feeds this needs all the
// columns read here.
ValueMap eventRow(Call& call, const Value& event) {
    return ValueMap{{"id", event["id"]},
                    {"restrict_id", event["restrict_id"]},
                    {"rarity", event["rarity"]},
                    {"status", eventStatus(call, event)},
                    {"registration_started_at", event["registration_started_at"]},
                    {"started_at", event["started_at"]},
                    {"finished_at", event["finished_at"]},
                    {"namespace", ""}};
}

/// The replay of a tournament battle, which the raids keep with every battle that the game registers with them.
std::string battleRecord(Call& call, const Value& battle) {
    if (battle["battle_id"].isNull()) return {};
    const Value stored = storedBattle(call, battle["battle_id"].asInt64());
    // The battle id was reported by the attacker's game, so it is checked against the attacker on
    // the tournament row. A number that belongs to somebody else's battle gives an empty record
    // instead of the wrong replay.
    if (stored.isNull() || stored["attackerId"].asInt64() != battle["attacker_id"].asInt64()) return {};
    return stored["record"].asText();
}

// Lists settled battles only, newest first, with the higher id first when two finished at the same
// time. A charged battle without a result has no finish time and stays out.
ValueList battleRows(Call& call, std::int64_t poolId) {
    ValueList battles;
    for (const Value& battle : call.db.rows(
             "SELECT id, attacker_id, defender_id, finished_at, victory, rank_change, attacker_chips, defender_chips, "
             "battle_id FROM tournament_battles WHERE pool_id = ? AND finished_at IS NOT NULL "
             "ORDER BY finished_at DESC, id DESC",
             poolId)) {
        battles.push_back(ValueMap{{"battle_id", battle["id"]},
                                   {"battleTime", battle["finished_at"]},
                                   {"finished_at", battle["finished_at"]},
                                   {"pool_id", poolId},
                                   {"attacker_id", battle["attacker_id"]},
                                   {"defender_id", battle["defender_id"]},
                                   {"rank_change", battle["rank_change"]},
                                   {"attacker_chips", battle["attacker_chips"]},
                                   {"defender_chips", battle["defender_chips"]},
                                   {"victory", battle["victory"]},
                                   {"record", battleRecord(call, battle)}});
    }
    return battles;
}

/// The caller's pools: running ones, ended ones still listed, and any whose rewards wait to be collected.
ValueList ownPools(Call& call, std::int64_t keepEnded) {
    // The collected flag and the listing time are alternatives: a collected pool disappears once
    // the listing time is over, while an uncollected one stays however old it is.
    return call.db.rows(
        "SELECT p.id AS pool_id, p.cup AS cup, p.tier AS tier, e.id AS id, e.rarity AS rarity, "
        "e.restrict_id AS restrict_id, e.registration_started_at AS registration_started_at, "
        "e.started_at AS started_at, e.finished_at AS finished_at FROM tournament_members m "
        "JOIN tournament_pools p ON p.id = m.pool_id JOIN tournament_events e ON e.id = p.event_id "
        "WHERE m.player_id = ? AND (m.collected = 0 OR e.finished_at + ? > ?) ORDER BY p.id",
        call.playerId, keepEnded, call.now);
}

ValueMap poolRow(Call& call, const Value& pool) {
    ValueMap row = eventRow(call, pool);
    // Replaces the status from eventRow. The caller is a member of this pool, so only the end of
    // the event matters and the closing state can't apply.
    row.set("status", call.now >= pool["finished_at"].asInt64() ? kStatusEnded : kStatusActive)
        .set("tournamentPoolId", pool["pool_id"])
        .set("tournamentId", pool["id"])
        .set("cup", pool["cup"])
        .set("tier", pool["tier"])
        .set("battles", battleRows(call, pool["pool_id"].asInt64()));
    return row;
}

// Joins the player's general row with the figures that belong to this pool. The pool id is added
// because getTournamentPoolInfo puts the members of all pools into one list, where a player in two
// pools appears twice.
ValueMap memberRow(Call& call, const Value& member, std::int64_t poolId) {
    ValueMap row = tournamentPlayerRow(call, member["player_id"].asInt64());
    row.set("tournamentPoolId", poolId)
        .set("token", member["token"])
        .set("attacks", member["attacks"])
        .set("wins", member["wins"])
        .set("losses", member["losses"])
        .set("collected", member["collected"]);
    return row;
}

// ---- Loading ----

/// Runs first in every load of the client's, so the schedule is brought up to date before it is read.
void purgeTournamentInfo(Call& call) {
    advance(call);
}

ValueList getTournamentPlayerInfo(Call& call) {
    ValueMap row = tournamentPlayerRow(call, call.playerId);
    row.set("collected", 1).set("tournamentNamespace", "");
    return listOf(std::move(row));
}

ValueList getTournamentPoolInfo(Call& call) {
    // Needed before ownPools is read: if this is the first request after a start, the pools are
    // drawn here and appear in the same answer.
    advance(call);
    ValueList pools;
    ValueList players;
    for (const Value& pool : ownPools(call, rulesOf(call).keepEnded)) {
        const std::int64_t poolId = pool["pool_id"].asInt64();
        pools.push_back(poolRow(call, pool));
        for (const Value& member : call.db.rows(
                 "SELECT player_id, token, attacks, wins, losses, collected FROM tournament_members WHERE pool_id = ? "
                 "ORDER BY player_id",
                 poolId))
            players.push_back(memberRow(call, member, poolId));
    }
    return listOf(std::move(pools), std::move(players));
}

/// Events open for registration, running or lately ended.
ValueList getTournamentInfo(Call& call) {
    advance(call);
    ValueList events;
    for (const Value& event : call.db.rows(
             "SELECT id, rarity, restrict_id, registration_started_at, started_at, finished_at FROM tournament_events "
             "WHERE registration_started_at <= ? AND finished_at + ? > ? ORDER BY id",
             call.now, rulesOf(call).keepEnded, call.now))
        events.push_back(eventRow(call, event));
    return listOf(std::move(events));
}

/// The events the caller is registered for that have not ended.
ValueList getTournamentRegistrationInfo(Call& call) {
    ValueList ids;
    // Looks at registrations, not at pools, so an event in which the caller was left without a
    // pool is still included until it ends.
    for (const Value& row : call.db.rows(
             "SELECT r.event_id AS id FROM tournament_registrations r JOIN tournament_events e ON e.id = r.event_id "
             "WHERE r.player_id = ? AND e.finished_at > ? ORDER BY r.event_id",
             call.playerId, call.now))
        ids.push_back(row["id"]);
    return listOf(std::move(ids));
}

// ---- Registration ----

Value openEvent(Call& call, std::int64_t eventId) {
    // Updating first means that an event whose registration has just opened can be found, and that
    // one which has just started has its pools drawn before a caller tries to change its
    // registrations.
    advance(call);
    const Value event = call.db.row(
        "SELECT id, rarity, started_at, registration_started_at FROM tournament_events WHERE id = ?", eventId);
    if (event.isNull()) throw Refusal("no such tournament");
    return event;
}

bool inRegistration(const Call& call, const Value& event) {
    return call.now >= event["registration_started_at"].asInt64() && call.now < event["started_at"].asInt64();
}

/// The caller's stored beasts of the rarity at the tournament level, as many as a party needs at most.
int eligibleBeasts(Call& call, const std::string& rarityName) {
    const Value rarity = call.data.find("MonsterRarityManager.s_RarityTags", "m_Name", rarityName);
    int count = 0;
    for (const auto& [path, pet] : call.saves.elements(call.playerId, "pets")) {
        // The level must match exactly; a beast above it doesn't count either.
        if (pet["level"].asInt() != kTournamentLevel) continue;
        const Value species = call.data.find("MonsterManager.tagsArray", "id", pet["tagId"]);
        if (!species.isNull() && species["rarityId"] == rarity["m_Id"] && ++count >= kLeastEligibleBeasts) break;
    }
    return count;
}

/// Element 1 would be a pool, which exists only from the start on; element 2 is the medals at stake.
ValueList registerForTournamentEvent(Call& call, std::int64_t eventId) {
    const Value event = openEvent(call, eventId);
    // Coming too early or too late is answered with two empty elements, not with a refusal. Only a
    // missing event or too few beasts are refused.
    if (!inRegistration(call, event)) return listOf(Value(), Value());
    // The game offers the registration only to a player who can make a party; nobody else is let in.
    if (eligibleBeasts(call, event["rarity"].asText()) < kLeastEligibleBeasts) throw Refusal("no party for it");
    // Registering twice keeps the first row and its time, which decides between equal medal counts
    // in the ranking. The answer is the same both times.
    call.db.run("INSERT OR IGNORE INTO tournament_registrations (event_id, player_id, registered_at) VALUES (?, ?, ?)",
                eventId, call.playerId, call.now);
    return listOf(Value(), rulesOf(call).medalSwing);
}

/// Once the pools are drawn a registration can no longer be taken back.
ValueList tournamentCancelRegistration(Call& call, std::int64_t eventId) {
    const Value event = openEvent(call, eventId);
    // Outside the registration time nothing is deleted, and the answer doesn't show the
    // difference. The pools are drawn from these rows, so deleting one later would not remove the
    // player from a pool.
    if (inRegistration(call, event))
        call.db.run("DELETE FROM tournament_registrations WHERE event_id = ? AND player_id = ?", eventId,
                    call.playerId);
    return listOf(Value());
}

// ---- Battles ----

Value membership(Call& call, std::int64_t poolId, std::int64_t playerId) {
    // Gives one player's standing in a pool together with the times and rarity of its event, or a
    // null row if the player isn't in it. The battle and claim calls use it both as the membership
    // check and to read figures again after a change.
    return call.db.row(
        "SELECT m.token AS token, m.attacks AS attacks, m.busy_until AS busy_until, m.busy_with AS busy_with, "
        "e.started_at AS started_at, e.finished_at AS finished_at, e.rarity AS rarity FROM tournament_members m "
        "JOIN tournament_pools p ON p.id = m.pool_id JOIN tournament_events e ON e.id = p.event_id "
        "WHERE m.pool_id = ? AND m.player_id = ?",
        poolId, playerId);
}

int medalsOf(Call& call, std::int64_t playerId, const std::string& rarity) {
    return call.db.value("SELECT medals FROM tournament_medals WHERE player_id = ? AND rarity = ?", playerId, rarity)
        .asInt();
}

// Writes the total, not a difference, and creates the row on a player's first result. Totals are
// held at 0 or above, so a loss may take less than its stake.
void setMedals(Call& call, std::int64_t playerId, const std::string& rarity, int medals) {
    call.db.run(
        "INSERT INTO tournament_medals (player_id, rarity, medals) VALUES (?, ?, ?) "
        "ON CONFLICT (player_id, rarity) DO UPDATE SET medals = excluded.medals",
        playerId, rarity, std::max(0, medals));
}

/// The medals that a win brings and a loss costs (negative): more for beating a stronger player, less for a weaker.
std::pair<int, int> stakes(const Rules& rules, int attackerMedals, int defenderMedals) {
    // The division drops the fraction towards zero: at 10 medals per step, a gap of 9 changes
    // nothing in either direction. With a swing of 30 and a least swing of 5, 100 medals against
    // 200 give a step of 10, so a win brings 40 and a loss costs 20.
    const int step = (defenderMedals - attackerMedals) / rules.medalsPerSwingStep;
    const int most = 2 * rules.medalSwing;
    // The upper limit is raised to the lower one where needed, because std::clamp requires the
    // bounds to be in order. With the same figures and a gap of 400, the step of 40 would give 70
    // and -10; the limits make that a win of 60 and a loss of 5.
    const int win = std::clamp(rules.medalSwing + step, rules.leastSwing, std::max(rules.leastSwing, most));
    const int loss = std::clamp(rules.medalSwing - step, rules.leastSwing, std::max(rules.leastSwing, most));
    return {win, -loss};
}

/// Why the caller may not attack that player now, or empty when they may.
std::string refusalToAttack(const Call& call, std::int64_t enemyId, const Value& own, const Value& enemy) {
    // Must come first, since the later checks read fields of both rows. The order also decides
    // which reason is given when several apply.
    if (own.isNull() || enemy.isNull() || enemyId == call.playerId) return "not in this pool";
    if (call.now < own["started_at"].asInt64() || call.now >= own["finished_at"].asInt64()) return "not running";
    if (own["attacks"].asInt() <= 0) return "no attacks left";
    if (enemy["token"].asInt() <= 0) return "no tokens left";
    // A lock keeps out other attackers only, so its holder may charge again. It runs out by itself
    // at busy_until, which frees an opponent whose attacker never reports a result.
    const bool locked = enemy["busy_until"].asInt64() > call.now && enemy["busy_with"].asInt64() != call.playerId;
    return locked ? "being attacked" : std::string();
}

// Only a preview: nothing is spent or locked. The medals may change before the charge, which works
// out the stakes again and stores the ones that count.
ValueList tournamentCanBattlePlayer(Call& call, std::int64_t enemyId, std::int64_t poolId) {
    const Value own = membership(call, poolId, call.playerId);
    const Value enemy = membership(call, poolId, enemyId);
    const std::string refusal = refusalToAttack(call, enemyId, own, enemy);
    if (!refusal.empty()) return listOf(ValueMap{{"success", false}, {"errorMsg", refusal}});
    const std::string rarity = own["rarity"].asText();
    const auto [win, loss] =
        stakes(rulesOf(call), medalsOf(call, call.playerId, rarity), medalsOf(call, enemyId, rarity));
    return listOf(ValueMap{{"success", true}, {"win_elo", win}, {"lose_elo", loss}});
}

/// Takes one attack, holds the opponent for this attacker, and opens the battle with the stakes announced.
ValueList tournamentChargeAttack(Call& call, std::int64_t enemyId, std::int64_t poolId) {
    const Value own = membership(call, poolId, call.playerId);
    const Value enemy = membership(call, poolId, enemyId);
    // Checked again here, because an earlier tournamentCanBattlePlayer reserves nothing and
    // another attacker may have come first.
    const std::string refusal = refusalToAttack(call, enemyId, own, enemy);
    if (!refusal.empty()) return listOf(ValueMap{{"success", false}, {"errorMsg", refusal}});
    const Rules rules = rulesOf(call);
    const std::string rarity = own["rarity"].asText();
    const auto [win, loss] = stakes(rules, medalsOf(call, call.playerId, rarity), medalsOf(call, enemyId, rarity));
    // The attack is spent at the charge, not at the result, so a battle that is never reported
    // still costs one.
    call.db.run("UPDATE tournament_members SET attacks = attacks - 1 WHERE pool_id = ? AND player_id = ?", poolId,
                call.playerId);
    // The lock is written on the opponent's row. With a lock of 300 set at time 1000, others are
    // kept out up to 1299 and let in at 1300.
    call.db.run("UPDATE tournament_members SET busy_until = ?, busy_with = ? WHERE pool_id = ? AND player_id = ?",
                call.now + rules.attackLock, call.playerId, poolId, enemyId);
    // The row has no finish time yet, which marks the battle as open. Storing the stakes here
    // keeps medal changes during the fight from affecting its outcome.
    const std::int64_t battle = call.db.insert(
        "INSERT INTO tournament_battles (pool_id, attacker_id, defender_id, started_at, win_elo, lose_elo) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        poolId, call.playerId, enemyId, call.now, win, loss);
    return listOf(ValueMap{{"success", true}, {"tournamentBattleId", battle}, {"errorMsg", ""}});
}

/// The winner takes one token from the loser; the attacker's medals move by the stake announced at the charge.
ValueList tournamentBattleVictory(Call& call, std::int64_t enemyId, std::int64_t poolId, bool victory,
                                  std::int64_t tournamentBattleId, std::int64_t battleId) {
    // All the ids must fit together and the battle must still be open. Since finished_at is set at
    // the end, a repeated report finds no row and can't move tokens or medals twice.
    const Value battle = call.db.row(
        "SELECT win_elo, lose_elo FROM tournament_battles WHERE id = ? AND pool_id = ? AND attacker_id = ? "
        "AND defender_id = ? AND finished_at IS NULL",
        tournamentBattleId, poolId, call.playerId, enemyId);
    if (battle.isNull()) throw Refusal("no such open tournament battle");
    const Value own = membership(call, poolId, call.playerId);
    const Value enemy = membership(call, poolId, enemyId);
    const std::string rarity = own["rarity"].asText();
    const std::int64_t winner = victory ? call.playerId : enemyId;
    const std::int64_t loser = victory ? enemyId : call.playerId;
    // A loser with no tokens left has none to give, so nothing moves and no count goes below zero.
    // The result and the medals are still recorded. As each token taken is also given, the pool's
    // total stays the same.
    const bool tokenMoves = (victory ? enemy : own)["token"].asInt() > 0;
    if (tokenMoves) {
        call.db.run("UPDATE tournament_members SET token = token - 1 WHERE pool_id = ? AND player_id = ?", poolId,
                    loser);
        call.db.run("UPDATE tournament_members SET token = token + 1 WHERE pool_id = ? AND player_id = ?", poolId,
                    winner);
    }
    // Wins and losses count the caller's own attacks; the defender's figures are not touched.
    call.db.run(victory ? Sql("UPDATE tournament_members SET wins = wins + 1 WHERE pool_id = ? AND player_id = ?")
                        : Sql("UPDATE tournament_members SET losses = losses + 1 WHERE pool_id = ? AND player_id = ?"),
                poolId, call.playerId);
    // Releases the opponent only if the lock is still this attacker's. If it ran out during the
    // fight and another player took it, that newer lock must stay.
    call.db.run("UPDATE tournament_members SET busy_until = 0 WHERE pool_id = ? AND player_id = ? AND busy_with = ?",
                poolId, enemyId, call.playerId);
    const int before = medalsOf(call, call.playerId, rarity);
    setMedals(call, call.playerId, rarity, before + (victory ? battle["win_elo"] : battle["lose_elo"]).asInt());
    // Read back after storing because the total stops at 0: with 10 medals and a stake of -30, the
    // recorded change is -10.
    const int change = medalsOf(call, call.playerId, rarity) - before;
    // Both counts are read after the token moved, so the record shows the state after the battle.
    // An attacker with 3 who beats a defender with 2 is recorded with 4 and 1.
    const int attackerChips = membership(call, poolId, call.playerId)["token"].asInt();
    const int defenderChips = membership(call, poolId, enemyId)["token"].asInt();
    call.db.run(
        "UPDATE tournament_battles SET finished_at = ?, victory = ?, rank_change = ?, attacker_chips = ?, "
        "defender_chips = ?, battle_id = ? WHERE id = ?",
        call.now, victory ? 1 : 0, change, attackerChips, defenderChips, battleId, tournamentBattleId);
    return listOf(Value(), battle["win_elo"]);
}

// ---- Rewards ----

/// The client grants the rewards; the server remembers that they were taken, so that they are offered once. Rewards
/// that are not due, or were collected already, are refused, whatever the game sends: an upload that carries the
/// claim with their figures is then refused whole.
ValueList claimTournamentRewards(Call& call, std::int64_t poolId) {
    const Value own = membership(call, poolId, call.playerId);
    if (own.isNull()) throw Refusal("not in this pool");
    if (call.now < own["finished_at"].asInt64()) throw Refusal("the pool has not ended");
    // Checks and sets the flag in one statement; the number of changed rows tells whether this
    // claim was the first.
    if (call.db.run("UPDATE tournament_members SET collected = 1 WHERE pool_id = ? AND player_id = ? AND collected = 0",
                    poolId, call.playerId) == 0) {
        throw Refusal("the rewards were collected already");
    }
    return listOf(true);
}

}  // namespace

// ---- Shared with the leaderboards ----

int tournamentCup(Call& call, int medals) {
    // The thresholds are tried from the highest down, and each must be exceeded: a count equal to
    // the platinum threshold is still gold.
    if (medals > call.data.tuning("TournamentCupPlatinum")) return 3;
    if (medals > call.data.tuning("TournamentCupGold")) return 2;
    return medals > call.data.tuning("TournamentCupSilver") ? 1 : 0;
}

int tournamentTier(Call& call, int medals) {
    double rest = medals;
    // Must follow the same order and comparison as tournamentCup, so that the remainder is
    // measured from the cup the player is in. Below silver, the whole count is used.
    for (const char* threshold : {"TournamentCupPlatinum", "TournamentCupGold", "TournamentCupSilver"}) {
        const double value = call.data.tuning(threshold);
        if (medals > value) {
            rest = medals - value;
            break;
        }
    }
    // With a gold threshold of 200, tier thresholds of 25 and 50, and platinum not exceeded, 260
    // medals leave 60 and give tier 3, while 225 leave exactly 25 and give tier 1.
    if (rest > call.data.tuning("TournamentTier3")) return 3;
    return rest > call.data.tuning("TournamentTier2") ? 2 : 1;
}

ValueMap tournamentPlayerRow(Call& call, std::int64_t playerId) {
    const Value save = call.saves.record(playerId);
    // A save without a level is shown at the default level.
    const Value level = save["level"];
    ValueMap row{{"player_id", playerId},
                 {"username", call.players.name(playerId)},
                 {"level", level.isNull() ? kDefaultLevel : level.asInt()},
                 {"alliance_id", kNoAlliance},
                 {"alliance_name", ""},
                 {"playerTitle", kNoTitle}};
    const Value rarities = call.data.file("tournaments")["rarities"];
    // The field names are built from the rarity names in the content, so a rarity called `rare`
    // gives `rareMedals`. Adding one to the list adds a field to every player row.
    for (const Value& rarity : rarities.list())
        row.set(rarity.asText() + "Medals", medalsOf(call, playerId, rarity.asText()));
    return row;
}

void registerTournaments(Registry& registry) {
    // The keys are part of the logic: the event id and the pair of event and player let repeated
    // inserts be ignored, and the pair of player and rarity is what the upsert in setMedals
    // conflicts on. The second entry alters a table that the first creates, so their order must
    // stay.
    registry.schema("tournaments",
                    {R"(
        CREATE TABLE tournament_events (
            id INTEGER PRIMARY KEY, rarity TEXT NOT NULL, restrict_id INTEGER NOT NULL,
            registration_started_at INTEGER NOT NULL, started_at INTEGER NOT NULL, finished_at INTEGER NOT NULL,
            pooled INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE tournament_registrations (
            event_id INTEGER NOT NULL, player_id INTEGER NOT NULL, registered_at INTEGER NOT NULL,
            PRIMARY KEY (event_id, player_id));
        CREATE TABLE tournament_pools (
            id INTEGER PRIMARY KEY, event_id INTEGER NOT NULL, cup INTEGER NOT NULL, tier INTEGER NOT NULL);
        CREATE TABLE tournament_members (
            pool_id INTEGER NOT NULL, player_id INTEGER NOT NULL, token INTEGER NOT NULL, attacks INTEGER NOT NULL,
            wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT NULL DEFAULT 0, collected INTEGER NOT NULL DEFAULT 0,
            busy_until INTEGER NOT NULL DEFAULT 0, busy_with INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (pool_id, player_id));
        CREATE INDEX tournament_members_by_player ON tournament_members (player_id);
        CREATE TABLE tournament_battles (
            id INTEGER PRIMARY KEY, pool_id INTEGER NOT NULL, attacker_id INTEGER NOT NULL,
            defender_id INTEGER NOT NULL, started_at INTEGER NOT NULL, finished_at INTEGER, victory INTEGER,
            rank_change INTEGER, attacker_chips INTEGER, defender_chips INTEGER, battle_id INTEGER,
            win_elo INTEGER NOT NULL, lose_elo INTEGER NOT NULL);
        CREATE TABLE tournament_medals (
            player_id INTEGER NOT NULL, rarity TEXT NOT NULL, medals INTEGER NOT NULL,
            PRIMARY KEY (player_id, rarity));
    )",
                     "ALTER TABLE tournament_events ADD COLUMN residents_entered INTEGER NOT NULL DEFAULT 0"});
    registry.add("purgeTournamentInfo", &purgeTournamentInfo);
    registry.add("getTournamentPlayerInfo", &getTournamentPlayerInfo);
    registry.add("getTournamentPoolInfo", &getTournamentPoolInfo);
    registry.add("getTournamentInfo", &getTournamentInfo);
    registry.add("getTournamentRegistrationInfo", &getTournamentRegistrationInfo);
    registry.add("registerForTournamentEvent", &registerForTournamentEvent);
    registry.add("tournamentCancelRegistration", &tournamentCancelRegistration);
    registry.add("tournamentCanBattlePlayer", &tournamentCanBattlePlayer);
    registry.add("tournamentChargeAttack", &tournamentChargeAttack);
    registry.add("tournamentBattleVictory", &tournamentBattleVictory);
    registry.add("claimTournamentRewards", &claimTournamentRewards);
}

}  // namespace driftkin::server
