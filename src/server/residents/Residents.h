#pragma once

#include "server/core/Registry.h"

namespace driftkin::server {

/// The server's own players, for the features that they take part in.

/// Whether this server keeps them at all.
bool residentsKept(Context& context);
/// The ids of the server's own players, in the order in which they were made.
std::vector<std::int64_t> residentIds(Context& context);
bool isResident(Context& context, std::int64_t playerId);

/// Now and then one of them says something in that room of the global chat, in the room's language.
void residentsSpeakInRoom(Context& context, const std::string& room);
/// Now and then one of the alliance's members who is a resident says something on its board, in that language, as
/// the reader looks at it; a reader who has just joined is welcomed first.
void residentsSpeakInAlliance(Context& context, std::int64_t allianceId, std::int64_t readerId,
                              const std::string& language);

/// A request to join an alliance that one of them leads is taken at the player's next look at it.
void residentsAnswerJoinRequest(Context& context, std::int64_t playerId);

/// The raids that they make on players who come back to the game, and on players who keep playing.
void registerResidentRaids(Registry& registry);

}  // namespace driftkin::server
