/*
 * Describes players to one another: a lookup of many ids in one call, and the description of a
 * single player, built from its save, name, title and alliance, which the gift and friend lists
 * use too. The lookup makes sure that a player exists before it asks for the description, which
 * makes no such check itself.
 */
#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/social/PublicInfo.h"

namespace driftkin::server {
namespace {

/// Only so many players are described in one reply.
constexpr std::size_t kMostPlayersPerLookup = 200;
constexpr int kDefaultLevel = 1;

ValueList getPlayerInfos(Call& call, const Value& ids) {
    if (ids.size() > kMostPlayersPerLookup) throw Refusal("too many players at once");
    ValueList infos;
    for (const Value& id : ids.list()) {
        const std::int64_t playerId = id.asInt64();
        // An id that is not positive or names nobody is skipped, so the reply can be shorter than
        // the request.
        if (playerId > 0 && call.players.exists(playerId)) infos.push_back(publicInfo(call, playerId));
    }
    return listOf(std::move(infos));
}

}  // namespace

Value publicInfo(Call& call, std::int64_t playerId) {
    const Value save = call.saves.record(playerId);
    const Value level = save["level"];
    ValueMap info{{"player_id", playerId},
                  {"username", call.players.name(playerId)},
                  {"playerTitle", playerTitleOf(call, playerId)},
                  {"medals", save["medals"].asInt()},
                  {"level", level.isNull() ? kDefaultLevel : level.asInt()},
                  {"lunarJacked", save["totalLunarJacked"].asNumber()}};
    addPublicAllianceInfo(call, playerId, info);
    return info;
}

void registerPlayerInfos(Registry& registry) {
    registry.add("getPlayerInfos", &getPlayerInfos);
    // The game gathers every lookup of a batch into one call.
    registry.limitPerBatch("getPlayerInfos", 1);
}

}  // namespace driftkin::server
