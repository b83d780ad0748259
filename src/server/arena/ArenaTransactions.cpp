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

/// The first rows by that key, the highest first; rows of equal value keep their order.
ValueList topPlayersBy(std::vector<Value> players, const char* key) {
    std::ranges::stable_sort(players,
                             [key](const Value& a, const Value& b) { return a[key].asNumber() > b[key].asNumber(); });
    if (players.size() > kLeaderboardRows) players.resize(kLeaderboardRows);
    return ValueList(players.begin(), players.end());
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

constexpr Sql kAllianceRows =
    "SELECT id, name, description, (SELECT COUNT(*) FROM alliance_challenges c WHERE c.ended = 1 AND "
    "c.winner_id = alliances.id) AS challenges_won, icon_id, icon_evo_id, icon_skin_id AS iconSkinId FROM alliances "
    "WHERE dissolved_at IS NULL ORDER BY id";

/// The alliances that stand, the most medals (0) or the most challenges won (1) first. An alliance's medals are its
/// members'; the challenges keep who won them.
ValueList topAlliances(Call& call, int order) {
    if (!alliancesKept(call)) return {};
    std::vector<Value> alliances;
    for (Value& row : call.db.rows(kAllianceRows)) {
        row.editMap().set("trophies", allianceMedals(call, row["id"].asInt64()));
        alliances.push_back(std::move(row));
    }
    return topPlayersBy(std::move(alliances), order == 0 ? "trophies" : "challenges_won");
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
    std::vector<Value> players;
    for (const Value& row : call.db.rows("SELECT id FROM players ORDER BY last_active DESC LIMIT ?", kMostCandidates))
        players.push_back(publicInfo(call, row["id"].asInt64()));
    ValueMap tournamentPlayers;
    for (const Value& rarity : call.data.file("tournaments")["rarities"].list())
        tournamentPlayers.set(rarity.asText(), topTournamentPlayers(call, rarity.asText()));
    return listOf(topPlayersBy(players, "lunarJacked"), topPlayersBy(players, "medals"), topAlliances(call, 0),
                  topAlliances(call, 1), challengePairs(call), std::move(tournamentPlayers));
}

}  // namespace

void registerArena(Registry& registry) {
    registerTournaments(registry);
    registry.add("getLeaderboardTopPlayersAndAlliances", &getLeaderboardTopPlayersAndAlliances);
    // The game asks once as it starts, and the dialog once more, waiting for the answer.
    registry.limitPerBatch("getLeaderboardTopPlayersAndAlliances", 2);
    registry.answerOncePerBatch("getLeaderboardTopPlayersAndAlliances");
}

}  // namespace driftkin::server
