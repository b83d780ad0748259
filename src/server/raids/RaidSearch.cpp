// Who may be raided, the holds that a viewed homeworld keeps, and the search for an opponent: which homeworlds are
// within reach of the caller, in what turn they are offered, and the check before a revenge.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "server/Features.h"
#include "server/raids/RaidRules.h"
#include "server/residents/PartyPower.h"
#include "server/residents/Residents.h"
#include "wire/Medals.h"
#include "wire/SeededDraw.h"

namespace driftkin::server::raidrules {

using raids::kLongestRaidSeconds;

bool isRaid(int type) {
    return type == kBattleTypePvp || type == kBattleTypeRevenge;
}

// ---- What the server knows of a player ----

Defender defenderOf(Context& context, std::int64_t playerId) {
    const Value save = context.saves.record(playerId);
    Defender defender;
    defender.medals = save["medals"].asInt();
    defender.level = save["level"].isNull() ? 1 : save["level"].asInt();
    // The alliance that the save names is what its game saw last, and its game writes it; the alliances' own record
    // says who is whose ally now.
    const auto membership = allianceMembershipOf(context, playerId);
    if (membership && membership->isMember()) defender.allianceId = membership->allianceId;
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

/// Whether a raid on the player has started and may still be reported. One raid at a time: another would be staked
/// on the same lunar.
bool isUnderRaid(Context& context, std::int64_t playerId) {
    return !context.db
                .value(
                    "SELECT 1 FROM raid_battles WHERE defender_id = ? AND battle_type IN (?, ?) AND finalized = 0 "
                    "AND battle_time > ?",
                    playerId, int{kBattleTypePvp}, int{kBattleTypeRevenge}, context.now - kLongestRaidSeconds)
                .isNull();
}

void hold(Context& context, std::int64_t defenderId, std::int64_t attackerId) {
    context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                   defenderId, attackerId, context.now);
}

void hold(Call& call, std::int64_t defenderId) {
    hold(call, defenderId, call.playerId);
}

void release(Context& context, std::int64_t defenderId, std::int64_t attackerId) {
    context.db.run("DELETE FROM raid_views WHERE defender_id = ? AND attacker_id = ?", defenderId, attackerId);
}

/// A settled raid lets go of the hold that its own view and start made. A view of the same homeworld since its start,
/// by another device of the attacker's account while the report was held back, keeps its hold for the raid it leads to.
void releaseTheRaidsHold(Context& context, const Value& battle) {
    context.db.run("DELETE FROM raid_views WHERE defender_id = ? AND attacker_id = ? AND viewed_at <= ?",
                   battle["defender_id"], battle["attacker_id"], battle["battle_time"]);
}

namespace {

enum CheckPvpResult : int { kCheckPvpOk = 0, kCheckPvpAttacked = 1, kCheckPvpPlaying = 2, kCheckPvpShield = 3 };

/// How many of the players nearest in medals are considered; those most recently active first.
constexpr int kMostCandidates = 500;
/// Players whose medals lie no further than this from the caller's are all as fair a match: one battle could put the
/// caller above or below any of them.
constexpr int kMedalsAsFair = medals::kMostPerBattle;
/// The search offers only those within reach of the caller's medals: all that are as fair a match, and when fewer
/// than this many are, as many of the nearest, so that a player at either end of the medals, or on a server of few
/// players, still meets a spread of homeworlds in turn. Someone further off is never offered, however often the
/// caller searches.
constexpr int kFewestInReach = 5;
/// Beyond one battle's medals, a homeworld is within reach only while its party is at most this many times as
/// strong as the caller's: on a server of few players the next one out in medals may hold a party many times the
/// caller's, which no party can fight.
constexpr double kMostPowerBeyondFair = 2;
/// Spreads the seeds of two callers who search at the same second.
constexpr std::int64_t kSeedPerCaller = 7919;
/// How many of the homeworlds last offered to a caller the search remembers, each with the turn of its last offer:
/// more than are ever within reach of one player on a server of a few players, and few enough to read at every
/// search.
constexpr int kOffersRemembered = 64;
constexpr char kPvpUnlockLevel[] = "pvpUnlockPlayerLevel";

// ---- The search ----

bool sameAlliance(const Defender& a, const Defender& b) {
    return a.allianceId != kNoAllianceId && a.allianceId == b.allianceId;
}

}  // namespace

/// Whether the attacker may raid the defender now, leaving aside whether the defender's game is running.
bool mayBeRaidedWhatever(Context& context, std::int64_t defenderId, std::int64_t attackerId, const Defender& attacker,
                         const Defender& defender) {
    const std::int64_t viewer = viewerOf(context, defenderId);
    return defender.hasParty && defender.level >= context.data.tuning(kPvpUnlockLevel) &&
           !isShielded(context, defender) && !sameAlliance(attacker, defender) &&
           (viewer == kNobody || viewer == attackerId) && !isUnderRaid(context, defenderId);
}

namespace {

bool canBeRaidedBy(Call& call, std::int64_t playerId, const Defender& attacker, const Defender& defender) {
    return mayBeRaidedWhatever(call, playerId, call.playerId, attacker, defender) && !isPlaying(call, playerId);
}

/// The raid screen leaves out the opponents that it has already shown, so only those that the search has shown the
/// caller since the screen opened are left out: a list that names others cannot steer the search to a player of the
/// caller's choosing. A screen's first search leaves nobody out; the turns of the offers before it stay, so that the
/// one offered last at an earlier screen waits behind the others at this one too.
void forgetShownOpponents(Call& call) {
    call.db.run("UPDATE raid_offers SET at_screen = 0 WHERE attacker_id = ?", call.playerId);
}

/// Records the offer at its turn and forgets the offers that are more than the remembered number of turns old.
void rememberShownOpponent(Call& call, std::int64_t defenderId, std::int64_t turn) {
    call.db.run(
        "INSERT OR REPLACE INTO raid_offers (attacker_id, defender_id, turn, at_screen, offered_at) "
        "VALUES (?, ?, ?, 1, ?)",
        call.playerId, defenderId, turn, call.now);
    call.db.run("DELETE FROM raid_offers WHERE attacker_id = ? AND turn <= ?", call.playerId, turn - kOffersRemembered);
}

/// When the search last offered a homeworld to the caller, by turn and by the clock, and whether it did so since the
/// raid screen opened.
struct Offer {
    std::int64_t turn = 0;
    bool atScreen = false;
    std::int64_t at = 0;
};

/// The offers that the search remembers making to the caller, by the homeworld offered.
std::map<std::int64_t, Offer> offersTo(Call& call) {
    std::map<std::int64_t, Offer> offers;
    for (const Value& row :
         call.db.rows("SELECT defender_id, turn, at_screen, offered_at FROM raid_offers WHERE attacker_id = ? "
                      "ORDER BY turn DESC LIMIT ?",
                      call.playerId, kOffersRemembered)) {
        offers[row["defender_id"].asInt64()] = {row["turn"].asInt64(), row["at_screen"].asBool(),
                                                row["offered_at"].asInt64()};
    }
    return offers;
}

/// Of the opponents that the caller leaves out, those that the search has shown it since its raid screen opened. The
/// list is the caller's and may be as long as a body, so it is only read against the few shown, never looked up id by
/// id.
std::set<std::int64_t> leftOut(const std::map<std::int64_t, Offer>& offers, const Value& excluded) {
    std::set<std::int64_t> out;
    for (const Value& id : excluded.list()) {
        const auto offer = offers.find(id.asInt64());
        if (offer != offers.end() && offer->second.atScreen) out.insert(offer->first);
    }
    return out;
}

/// A player whom the search may offer, and how far the player's medals lie from the caller's.
struct Candidate {
    std::int64_t id = kNobody;
    int distance = 0;
};

/// The most recently active players with a stored homeworld other than the caller, the nearest to those medals
/// first, and of those as near the most recently active. The medals come from the figures that the saves keep, so
/// that the search reads the records of the nearest few rather than of them all.
std::vector<Candidate> candidates(Call& call, int medals) {
    const ValueList rows = call.db.rows(R"(
        SELECT c.id, ABS(COALESCE(f.medals, 0) - ?) AS distance FROM (
            SELECT p.id, p.last_active FROM players p
            JOIN save_rows s ON s.player_id = p.id AND s.path = CAST(p.id AS TEXT)
            WHERE p.id <> ? ORDER BY p.last_active DESC, p.id LIMIT ?) c
        LEFT JOIN save_figures f ON f.player_id = c.id
        ORDER BY distance, c.last_active DESC, c.id)",
                                        medals, call.playerId, kMostCandidates);
    std::vector<Candidate> found;
    for (const Value& row : rows) found.push_back({row["id"].asInt64(), row["distance"].asInt()});
    return found;
}

/// The caller's newest raid or revenge: whom and when.
struct LastRaid {
    std::int64_t defenderId = kNobody;
    std::int64_t time = 0;
};

/// The caller's newest raid or revenge; a defender of `kNobody` when it has fought none.
LastRaid lastRaidOf(Call& call) {
    const Value row = call.db.row(
        "SELECT defender_id, battle_time FROM raid_battles WHERE attacker_id = ? AND battle_type IN (?, ?) "
        "ORDER BY battle_time DESC, id DESC LIMIT 1",
        call.playerId, int{kBattleTypePvp}, int{kBattleTypeRevenge});
    if (row.isNull()) return {};
    return {row["defender_id"].asInt64(), row["battle_time"].asInt64()};
}

/// Scatters the bits of a number, so that numbers a step apart give seeds that have nothing in common. The generator
/// alone maps evenly spaced seeds to evenly spaced fractions: visits a few minutes apart then drew alike, and the same
/// few players came round in the same order visit after visit.
std::uint64_t scattered(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

/// One of the first `count` of the opponents, drawn from a seed of the caller, the time and how many offers it has
/// been made before, so that a search is as repeatable as the clock and the same few players come in no fixed order.
std::int64_t drawOne(Call& call, const std::vector<std::int64_t>& fair, std::size_t count, std::int64_t offersBefore) {
    const auto mixed = static_cast<std::uint64_t>(call.playerId * kSeedPerCaller + call.now + offersBefore);
    auto seed = static_cast<std::uint32_t>(1 + scattered(mixed) % (seeded::kModulus - 1));
    for (int step = 0; step < seeded::kSpinSteps; ++step) seed = seeded::next(seed);
    const int last = static_cast<int>(std::min(count, fair.size())) - 1;
    return fair[static_cast<std::size_t>(seeded::inRange(seeded::toFraction(seed), 0, last))];
}

}  // namespace

/// The opponent for the caller, held for it; `kNobody` when nobody may be raided now. Those within reach take turns
/// over the caller's searches, at this raid screen and the ones before. Of those not shown at this screen, it draws
/// one among those never offered that are as fair a match as the nearest of them; once each has been offered, among
/// the half that were offered longest ago, so that the one offered last comes after the others and the same few
/// players come in no fixed order. The homeworld raided last counts as offered at its raid. Once every one within reach
/// has been shown at this screen, the one of them shown longest ago comes round again, so that a search never waits on
/// a server whose few players have all been seen.
ValueList getRandomPvpOpponent(Call& call, int /*attempt*/, const Value& excludedIds) {
    const Value excluded = excludedIds.isList() ? excludedIds : Value(ValueList());
    if (excluded.size() == 0) forgetShownOpponents(call);
    const Defender attacker = defenderOf(call, call.playerId);
    // Raids open at a level; a level just reached may still be on its way up, and the game asks again.
    if (attacker.level < call.data.tuning(kPvpUnlockLevel)) return listOf(kNobody);
    const std::map<std::int64_t, Offer> offers = offersTo(call);
    const std::set<std::int64_t> out = leftOut(offers, excluded);
    // This offer's turn: one after the newest that the search remembers.
    std::int64_t turn = 1;
    for (const auto& [id, offer] : offers) turn = std::max(turn, offer.turn + 1);
    // The homeworld raided last counts as offered at its raid, whether the search offered it or a revenge went to it:
    // it comes after every other offered before the raid, and takes its turn again once they have been offered since.
    const LastRaid raided = lastRaidOf(call);
    std::int64_t raidedTurn = 0;
    for (const auto& [id, offer] : offers) {
        if (id == raided.defenderId || offer.at <= raided.time) raidedTurn = std::max(raidedTurn, offer.turn);
    }
    const auto lastOffered = [&](std::int64_t id) {
        if (id == raided.defenderId) return raidedTurn;
        const auto offer = offers.find(id);
        return offer == offers.end() ? std::int64_t{0} : offer->second.turn;
    };
    // Never offered; the one raided last was met in its battle.
    const auto isFresh = [&](std::int64_t id) { return id != raided.defenderId && !offers.contains(id); };
    const double power = partyPower(call, call.playerId);
    const std::vector<Candidate> nearest = candidates(call, attacker.medals);
    // Of those within reach, bounded by the caller's power beyond one battle's medals or not, the one to offer.
    bool anyRaidable = false;
    const auto pick = [&](bool bounded) {
        // Those within reach and not shown at this screen, the nearest in medals first.
        std::vector<Candidate> waiting;
        std::int64_t again = kNobody;
        std::int64_t againTurn = 0;
        int inReach = 0;
        std::optional<int> reach;
        for (const Candidate& candidate : nearest) {
            if (reach && candidate.distance > *reach) break;
            if (!canBeRaidedBy(call, candidate.id, attacker, defenderOf(call, candidate.id))) continue;
            anyRaidable = true;
            if (bounded && candidate.distance > kMedalsAsFair && power > 0 &&
                partyPower(call, candidate.id) > power * kMostPowerBeyondFair) {
                continue;
            }
            if (++inReach == kFewestInReach) reach = std::max(candidate.distance, kMedalsAsFair);
            if (out.contains(candidate.id)) {
                if (again == kNobody || lastOffered(candidate.id) < againTurn) {
                    again = candidate.id;
                    againTurn = lastOffered(candidate.id);
                }
            } else {
                waiting.push_back(candidate);
            }
        }
        if (waiting.empty()) return again;
        std::vector<std::int64_t> drawn;
        const auto fresh = std::ranges::find_if(waiting, [&](const Candidate& c) { return isFresh(c.id); });
        if (fresh != waiting.end()) {
            // Those never offered that are as near as the nearest of them, or within one battle's medals of the
            // caller.
            const int farthest = std::max(fresh->distance, kMedalsAsFair);
            for (const Candidate& c : waiting) {
                if (isFresh(c.id) && c.distance <= farthest) drawn.push_back(c.id);
            }
            return drawOne(call, drawn, drawn.size(), turn - 1);
        }
        // Of two offered at one turn, the one raided since comes after.
        std::ranges::stable_sort(
            waiting, {}, [&](const Candidate& c) { return std::pair(lastOffered(c.id), c.id == raided.defenderId); });
        for (const Candidate& c : waiting) drawn.push_back(c.id);
        return drawOne(call, drawn, std::max<std::size_t>(1, drawn.size() / 2), turn - 1);
    };
    // A caller far below every homeworld that may be raided, whose power bounds them all out, still meets the
    // nearest of them in medals rather than none.
    std::int64_t best = pick(true);
    if (best == kNobody && anyRaidable) best = pick(false);
    if (best != kNobody) {
        hold(call, best);
        rememberShownOpponent(call, best, turn);
    }
    return listOf(best);
}

/// The caller lets go of a homeworld that it held.
void setFinishedViewTime(Call& call, std::int64_t playerId) {
    release(call, playerId, call.playerId);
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

namespace {

/// Whether that player has a raid on the caller that no revenge has answered, settled or not.
bool hasUnansweredRaid(Call& call, std::int64_t attackerId) {
    return !call.db
                .value(
                    "SELECT 1 FROM raid_battles WHERE battle_type = ? AND attacker_id = ? AND defender_id = ? "
                    "AND revenged = 0",
                    int{kBattleTypePvp}, attackerId, call.playerId)
                .isNull();
}

}  // namespace

/// Whether a revenge on that player may start now; when it may, the caller holds the player's homeworld. Only a
/// player who raided the caller and has not been answered may be asked after, since a hold keeps its owner out of the
/// game for a while. A raid that is not settled yet is still being fought: its attacker is playing.
ValueList checkPvp(Call& call, std::int64_t playerId) {
    if (playerId == call.playerId || !call.players.exists(playerId)) throw Refusal("nobody to take revenge on");
    if (!hasUnansweredRaid(call, playerId)) throw Refusal("no raid of that player's to answer");
    if (revengeableRaid(call, playerId).isNull()) return listOf(kCheckPvpPlaying);
    const std::int64_t viewer = viewerOf(call, playerId);
    if (viewer != kNobody && viewer != call.playerId) return listOf(kCheckPvpAttacked);
    if (isUnderRaid(call, playerId)) return listOf(kCheckPvpAttacked);
    if (isPlaying(call, playerId)) return listOf(kCheckPvpPlaying);
    if (isShielded(call, defenderOf(call, playerId))) return listOf(kCheckPvpShield);
    hold(call, playerId);
    return listOf(kCheckPvpOk);
}

}  // namespace driftkin::server::raidrules
