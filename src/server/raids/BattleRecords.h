#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// A battle that the raids registered and keep, raid or not, in the shape of the client's battle records:
/// "battleId", "battleType", "attackerId", "attackerMedals", "defenderId", "defenderMedals", "starRating",
/// "battleTime", "lunarStolen", "lunarBonus", "record" and "finalized". Null when there is no such battle.
Value storedBattle(Context& context, std::int64_t battleId);

}  // namespace driftkin::server
