/*
 * Tells when a player was last active and stores the one field that a client may change, in a
 * table of its own.
 */
#include "server/Features.h"

namespace driftkin::server {
namespace {

ValueList getLastActiveTime(Call& call, std::int64_t playerId) {
    return listOf(call.players.lastActive(playerId));
}

/// The glow-bug colour is the only field that is the client's to set.
void updatePlayerFields(Call& call, const Value& fields) {
    const Value color = fields["glowBugColorIndex"];
    // With exactly one entry allowed, a valid colour sent along with another field is refused
    // whole, before anything is written.
    if (fields.size() != 1 || !color.isNumber()) throw Refusal("no such field");
    // The primary key is player_id, so a new colour replaces the old row.
    call.db.run("INSERT OR REPLACE INTO player_fields (player_id, glow_bug_color) VALUES (?, ?)", call.playerId,
                color.asInt());
}

}  // namespace

void registerAccounts(Registry& registry) {
    registry.schema("player_fields", {R"(
        CREATE TABLE player_fields (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            glow_bug_color INTEGER NOT NULL);
    )"});
    registry.add("getLastActiveTime", &getLastActiveTime);
    registry.add("updatePlayerFields", &updatePlayerFields);
}

}  // namespace driftkin::server
