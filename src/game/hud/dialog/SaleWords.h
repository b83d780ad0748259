#pragma once

#include <string>

namespace driftkin {

class Player;

/// What the lunar storage of `player` cannot take of a sale's `price`: empty when it takes it all (a storage without a
/// cap takes everything), else how much room it has and how much would be lost.
std::string lunarLostBySale(const Player& player, int price);

/// A sale's question followed, on a line of its own, by what the main player's lunar storage cannot take of its
/// `price`, so that the player may spend first or keep what they would sell. An empty question gives only those words.
std::string withLunarLostBySale(const std::string& question, int price);

}  // namespace driftkin
