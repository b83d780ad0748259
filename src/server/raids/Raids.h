#pragma once

#include <optional>

#include "server/core/Call.h"

namespace driftkin::server {

/// The other side of a registered battle in which the player attacked or defended; none when the player took no part
/// or there is no such battle.
std::optional<std::int64_t> opponentInBattle(Context& context, std::int64_t battleId, std::int64_t playerId);

}  // namespace driftkin::server
