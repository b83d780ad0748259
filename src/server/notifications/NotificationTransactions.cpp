/*
 * Keeps push tokens in a table with one row for each device, which every accepted call overwrites.
 */
#include "server/Features.h"

namespace driftkin::server {
namespace {

constexpr std::size_t kLongestToken = 512;

/// Keeps the newest push token of each of the caller's devices.
void remoteNotificationToken(Call& call, const std::string& token, int kind, int profile) {
    // Counts bytes: 512 are accepted and 513 refused, before anything is written.
    if (token.empty() || token.size() > kLongestToken) throw Refusal("not a push token");
    // The device alone is the key, so when another player calls from the same device, the row
    // passes to that player and the former one no longer has a token there.
    call.db.run(
        "INSERT OR REPLACE INTO push_tokens (device_id, player_id, token, kind, profile, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        call.deviceId, call.playerId, token, kind, profile, call.now);
}

}  // namespace

void registerNotifications(Registry& registry) {
    registry.schema("notifications", {R"(
        CREATE TABLE push_tokens (
            device_id INTEGER PRIMARY KEY REFERENCES devices,
            player_id INTEGER NOT NULL REFERENCES players,
            token TEXT NOT NULL,
            kind INTEGER NOT NULL,
            profile INTEGER NOT NULL,
            updated_at INTEGER NOT NULL);
    )"});
    registry.add("remoteNotificationToken", &remoteNotificationToken);
}

}  // namespace driftkin::server
