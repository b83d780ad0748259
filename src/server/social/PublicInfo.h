#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// What anyone may know of a stored player, as the client's player rows have it.
Value publicInfo(Call& call, std::int64_t playerId);
/// The index of the title that an administrator gave the player, or -1.
int playerTitleOf(Context& context, std::int64_t playerId);

}  // namespace driftkin::server
