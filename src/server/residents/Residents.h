#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// Whether the player is one of those that the server keeps itself, who never log in.
bool isResident(Context& context, std::int64_t playerId);

}  // namespace driftkin::server
