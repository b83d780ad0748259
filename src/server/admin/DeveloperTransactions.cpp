#include "server/Features.h"
#include "server/admin/Admin.h"

namespace driftkin::server {
namespace {

/// A developer's session plays as another stored player from its next resume on. Only an administrator's session may
/// act as another player.
void setPlayerID(Call& call, std::int64_t playerId) {
    if (playerTypeOf(call, call.playerId) != kPlayerTypeAdmin) throw Refusal("this session may not act as another");
    if (!call.players.exists(playerId)) throw Refusal("no such player");
    if (playerId == call.playerId) return;
    call.players.moveDevice(call.deviceId, playerId);
    // The game that is running loads the other player's save before it sends anything more.
    call.players.requireReload(call.playerId);
}

}  // namespace

void registerDeveloperTools(Registry& registry) {
    registry.add("setPlayerID", &setPlayerID);
}

}  // namespace driftkin::server
