#include "server/Features.h"
#include "server/social/PublicInfo.h"

namespace driftkin::server {
namespace {

// Binds a social-network id to a player, so that friends on the network find each other in the game. An id belongs to
// one player at a time: another player's claim to it is refused.

constexpr std::size_t kLongestId = 64;
constexpr std::size_t kMostFriends = 500;

ValueList getFacebookIdFromPlayerId(Call& call) {
    return listOf(call.db.value("SELECT network_id FROM social_ids WHERE player_id = ?", call.playerId).asText());
}

ValueList addFacebookIdToPlayerId(Call& call, const std::string& networkId) {
    if (networkId.empty() || networkId.size() > kLongestId) return listOf(0);
    const Value owner = call.db.value("SELECT player_id FROM social_ids WHERE network_id = ?", networkId);
    if (!owner.isNull() && owner.asInt64() != call.playerId) return listOf(0);
    call.db.run("INSERT OR REPLACE INTO social_ids (player_id, network_id) VALUES (?, ?)", call.playerId, networkId);
    return listOf(1);
}

ValueList removeFacebookIdFromPlayerId(Call& call) {
    call.db.run("DELETE FROM social_ids WHERE player_id = ?", call.playerId);
    return listOf(1);
}

/// The players among the caller's network friends.
ValueList getFacebookFriendsFromPlayerId(Call& call, const Value& friendIds) {
    if (friendIds.size() > kMostFriends) throw Refusal("too many friends at once");
    ValueList rows;
    for (const Value& id : friendIds.list()) {
        const Value player = call.db.value("SELECT player_id FROM social_ids WHERE network_id = ?", id.asText());
        if (!player.isNull() && player.asInt64() != call.playerId) rows.push_back(publicInfo(call, player.asInt64()));
    }
    return listOf(std::move(rows));
}

}  // namespace

void registerSocialNetwork(Registry& registry) {
    registry.schema("social_network", {R"(
        CREATE TABLE social_ids (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            network_id TEXT NOT NULL UNIQUE);
    )"});
    registry.add("getFacebookIdFromPlayerId", &getFacebookIdFromPlayerId);
    registry.add("addFacebookIdToPlayerId", &addFacebookIdToPlayerId);
    registry.add("removeFacebookIdFromPlayerId", &removeFacebookIdFromPlayerId);
    registry.add("getFacebookFriendsFromPlayerId", &getFacebookFriendsFromPlayerId);
}

}  // namespace driftkin::server
