#pragma once

#include "server/core/Registry.h"

namespace driftkin::server {

/// Cup 0 (bronze) to 3 (platinum) of a medal count, by the tuning values that the client uses too.
int tournamentCup(Call& call, int medals);
/// Tier 1 to 3 within the cup of a medal count.
int tournamentTier(Call& call, int medals);
/// A player as the tournament rows name one: id, name, level, alliance, title and medals of every rarity.
ValueMap tournamentPlayerRow(Call& call, std::int64_t playerId);
/// Registers the server's own players for an event open for registration, each with a party for it; an entry of
/// theirs for an event no longer listed (`keepEnded` seconds after its end) is dropped on the way. Runs once an event.
/// At most `most` of them enter, the first made first, so that a player alone on the server shares one pool with them.
void enterResidents(Call& call, const Value& event, std::int64_t keepEnded, std::size_t most);

void registerTournaments(Registry& registry);

}  // namespace driftkin::server
