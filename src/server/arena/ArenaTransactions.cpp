#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/alliances/Challenges.h"
#include "server/arena/Tournaments.h"
#include "server/social/PublicInfo.h"

namespace driftkin::server {
namespace {

// The leaderboards rank the stored players by lunar taken in raids and by medals, the alliances by their trophies and
// by the challenges they won, and the tournament players of each rarity by their medals of that rarity.

/// The players considered for the leaderboards, the most recently active first.
constexpr int kMostCandidates = 2000;
constexpr std::size_t kLeaderboardRows = 50;

// The players and alliances are ranked by the figures that the saves keep beside each root record, so that a board
// reads only the records of the players whom it shows. Equal figures go by the latest activity, and then by id.

constexpr Sql kTopPlayersByLunarJacked =
    "SELECT p.id FROM (SELECT id, last_active FROM players ORDER BY last_active DESC LIMIT ?) p "
    "LEFT JOIN save_figures f ON f.player_id = p.id "
    "ORDER BY COALESCE(f.lunar_jacked, 0) DESC, p.last_active DESC, p.id LIMIT ?";
constexpr Sql kTopPlayersByMedals =
    "SELECT p.id FROM (SELECT id, last_active FROM players ORDER BY last_active DESC LIMIT ?) p "
    "LEFT JOIN save_figures f ON f.player_id = p.id "
    "ORDER BY COALESCE(f.medals, 0) DESC, p.last_active DESC, p.id LIMIT ?";

/// The players of a ranking, described; `described` keeps those met in an earlier one.
ValueList rankedPlayers(Call& call, Sql ranking, std::map<std::int64_t, Value>& described) {
    ValueList players;
    for (const Value& row : call.db.rows(ranking, kMostCandidates, kLeaderboardRows)) {
        const std::int64_t playerId = row["id"].asInt64();
        auto found = described.find(playerId);
        if (found == described.end()) found = described.emplace(playerId, publicInfo(call, playerId)).first;
        players.push_back(found->second);
    }
    return players;
}

/// The players with medals of that rarity, the most first.
ValueList topTournamentPlayers(Call& call, const std::string& rarity) {
    ValueList players;
    for (const Value& row : call.db.rows("SELECT player_id FROM tournament_medals WHERE rarity = ? AND medals > 0 "
                                         "ORDER BY medals DESC, player_id LIMIT ?",
                                         rarity, kLeaderboardRows))
        players.push_back(tournamentPlayerRow(call, row["player_id"].asInt64()));
    return players;
}

/// Whether the alliances' table is there, with the columns that the boards read.
bool alliancesKept(Call& call) {
    constexpr int kColumnsRead = 9;
    return call.db
               .value(
                   "SELECT COUNT(*) FROM pragma_table_info('alliances') WHERE name IN ('id', 'name', "
                   "'description', 'trophies', 'challenges_won', 'icon_id', 'icon_evo_id', 'icon_skin_id', "
                   "'dissolved_at')")
               .asInt() == kColumnsRead;
}

/// The alliances that stand, by their medals (`kByMedals`) or by the challenges they won, the highest first and then
/// by id. An alliance's medals are its members' together, as `allianceMedals` counts them, summed in 64 bits and
/// given within the 32 bits that the game reads; the challenges keep who won them.
constexpr int kByMedals = 0;
constexpr Sql kTopAlliances =
    "SELECT a.id, a.name, a.description, COALESCE(won.count, 0) AS challenges_won, a.icon_id, a.icon_evo_id, "
    "a.icon_skin_id AS iconSkinId, MAX(MIN(COALESCE(medals.sum, 0), 2147483647), -2147483648) AS trophies "
    "FROM alliances a "
    "LEFT JOIN (SELECT winner_id, COUNT(*) AS count FROM alliance_challenges WHERE ended = 1 GROUP BY winner_id) won "
    "ON won.winner_id = a.id "
    "LEFT JOIN (SELECT m.alliance_id, SUM(f.medals) AS sum FROM alliance_members m JOIN save_figures f "
    "ON f.player_id = m.player_id WHERE m.rank BETWEEN ? AND ? GROUP BY m.alliance_id) medals "
    "ON medals.alliance_id = a.id WHERE a.dissolved_at IS NULL "
    "ORDER BY CASE WHEN ? = 0 THEN COALESCE(medals.sum, 0) ELSE COALESCE(won.count, 0) END DESC, a.id LIMIT ?";

ValueList topAlliances(Call& call, int order) {
    if (!alliancesKept(call)) return {};
    return call.db.rows(kTopAlliances, int{kAllianceRankLeader}, int{kAllianceRankCadet}, order, kLeaderboardRows);
}

/// The alliances that fight a challenge now, each with its opponent and the points of both.
ValueList challengePairs(Call& call) {
    if (!alliancesKept(call)) return {};
    constexpr Sql kRow =
        "SELECT id, name, description, (SELECT COUNT(*) FROM alliance_challenges c WHERE c.ended = 1 AND "
        "c.winner_id = alliances.id) AS challenges_won, icon_id, icon_evo_id, icon_skin_id AS iconSkinId FROM "
        "alliances WHERE id = ? AND dissolved_at IS NULL";
    ValueList pairs;
    for (const ChallengeRival& rival : challengeRivals(call)) {
        if (pairs.size() >= kLeaderboardRows) break;
        Value row = call.db.row(kRow, rival.allianceId);
        const Value opponent = call.db.row(kRow, rival.opponentId);
        if (row.isNull() || opponent.isNull()) continue;
        ValueMap& alliance = row.editMap();
        alliance.set("trophies", allianceMedals(call, rival.allianceId));
        alliance.set("alliance_score", rival.points);
        alliance.set("enemy_alliance_id", rival.opponentId);
        alliance.set("enemy_alliance_name", opponent["name"]);
        alliance.set("enemy_alliance_description", opponent["description"]);
        alliance.set("enemy_alliance_icon_id", opponent["icon_id"]);
        alliance.set("enemy_alliance_icon_evo_id", opponent["icon_evo_id"]);
        alliance.set("enemy_alliance_icon_skin_id", opponent["iconSkinId"]);
        alliance.set("enemy_alliance_score", rival.opponentPoints);
        pairs.push_back(std::move(row));
    }
    return pairs;
}

ValueList getLeaderboardTopPlayersAndAlliances(Call& call, bool /*debugRuntime*/) {
    std::map<std::int64_t, Value> described;
    ValueList byLunarJacked = rankedPlayers(call, kTopPlayersByLunarJacked, described);
    ValueList byMedals = rankedPlayers(call, kTopPlayersByMedals, described);
    ValueMap tournamentPlayers;
    for (const Value& rarity : call.data.file("tournaments")["rarities"].list())
        tournamentPlayers.set(rarity.asText(), topTournamentPlayers(call, rarity.asText()));
    return listOf(std::move(byLunarJacked), std::move(byMedals), topAlliances(call, kByMedals), topAlliances(call, 1),
                  challengePairs(call), std::move(tournamentPlayers));
}

}  // namespace

void registerArena(Registry& registry) {
    registerTournaments(registry);
    registry.add("getLeaderboardTopPlayersAndAlliances", &getLeaderboardTopPlayersAndAlliances);
    // The game asks once as it starts, the dialog as it opens and once more on its refresh button.
    registry.limitPerBatch("getLeaderboardTopPlayersAndAlliances", 3);
    registry.answerOncePerBatch("getLeaderboardTopPlayersAndAlliances");
}

}  // namespace driftkin::server
