#pragma once

#include "server/core/Registry.h"

namespace driftkin::server {

/// The power of a player's party as the game rates it: each beast's power from its species' attack, defense and speed
/// at its level and the health of its rarity, summed and multiplied by the number of beasts. Skills, crystals and
/// talismans are left out, as the catalogue leaves them out; a beast whose species the game data lacks counts nothing.
double partyPower(Context& context, std::int64_t playerId);

/// The raider's chance of winning a raid against that defence, by the two parties' power.
double raidWinChanceByPower(double raiderPower, double defenderPower);

}  // namespace driftkin::server
