#include "server/Features.h"
#include "server/admin/Admin.h"

namespace driftkin::server {
namespace {

/// Whether the session may act as another player: an administrator's, or one on a device that an administrator has
/// already switched, so that a developer who switched to an ordinary player can switch on and back.
bool isDeveloperSession(Call& call) {
    if (playerTypeOf(call, call.playerId) == kPlayerTypeAdmin) return true;
    return !call.db.value("SELECT 1 FROM developer_devices WHERE device_id = ?", call.deviceId).isNull();
}

/// A developer's session plays as another stored player from its next resume on.
void setPlayerID(Call& call, std::int64_t playerId) {
    if (!isDeveloperSession(call)) throw Refusal("this session may not act as another");
    if (!call.players.exists(playerId)) throw Refusal("no such player");
    if (playerId == call.playerId) return;
    call.db.run("INSERT OR IGNORE INTO developer_devices (device_id) VALUES (?)", call.deviceId);
    call.players.moveDevice(call.deviceId, playerId);
    // The game that is running loads the other player's save before it sends anything more.
    call.players.requireReload(call.playerId);
}

}  // namespace

void registerDeveloperTools(Registry& registry) {
    registry.schema("developer_devices", {"CREATE TABLE developer_devices (device_id INTEGER PRIMARY KEY)"});
    registry.add("setPlayerID", &setPlayerID);
}

}  // namespace driftkin::server
