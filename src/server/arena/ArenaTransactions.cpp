#include "server/Features.h"
#include "server/social/PublicInfo.h"

namespace driftkin::server {
namespace {

// Tournaments are not run yet: nobody is registered, placed in a pool or offered an event. The leaderboards rank the
// stored players; alliances and tournaments have nobody to rank yet.

/// The players considered for the leaderboards, the most recently active first.
constexpr int kMostCandidates = 2000;
constexpr std::size_t kLeaderboardRows = 50;

void purgeTournamentInfo(Call& /*call*/) {}

/// The caller's own profile, with no medals won yet.
ValueList getTournamentPlayerInfo(Call& call) {
    return listOf(ValueMap{{"player_id", call.playerId},
                           {"username", call.players.name(call.playerId)},
                           {"collected", 1},
                           {"tournamentNamespace", ""}});
}

ValueList getTournamentPoolInfo(Call& /*call*/) {
    return listOf(ValueList(), ValueList());
}

ValueList getTournamentInfo(Call& /*call*/) {
    return listOf(ValueList());
}

ValueList getTournamentRegistrationInfo(Call& /*call*/) {
    return listOf(ValueList());
}

ValueList topPlayersBy(std::vector<Value> players, const char* key) {
    std::ranges::stable_sort(players,
                             [key](const Value& a, const Value& b) { return a[key].asNumber() > b[key].asNumber(); });
    if (players.size() > kLeaderboardRows) players.resize(kLeaderboardRows);
    return ValueList(players.begin(), players.end());
}

ValueList getLeaderboardTopPlayersAndAlliances(Call& call, bool /*debugRuntime*/) {
    std::vector<Value> players;
    for (const Value& row : call.db.rows("SELECT id FROM players ORDER BY last_active DESC LIMIT ?", kMostCandidates))
        players.push_back(publicInfo(call, row["id"].asInt64()));
    const ValueMap noTournamentPlayers{{"common", ValueList()}, {"uncommon", ValueList()}, {"rare", ValueList()},
                                       {"elite", ValueList()},  {"epic", ValueList()},     {"legendary", ValueList()}};
    return listOf(topPlayersBy(players, "lunarJacked"), topPlayersBy(players, "medals"), ValueList(), ValueList(),
                  ValueList(), noTournamentPlayers);
}

}  // namespace

void registerArena(Registry& registry) {
    registry.add("purgeTournamentInfo", &purgeTournamentInfo);
    registry.add("getTournamentPlayerInfo", &getTournamentPlayerInfo);
    registry.add("getTournamentPoolInfo", &getTournamentPoolInfo);
    registry.add("getTournamentInfo", &getTournamentInfo);
    registry.add("getTournamentRegistrationInfo", &getTournamentRegistrationInfo);
    registry.add("getLeaderboardTopPlayersAndAlliances", &getLeaderboardTopPlayersAndAlliances);
}

}  // namespace driftkin::server
