#pragma once

#include <array>

/// The beast rarities from the commonest, by the names of the game data. A building's upgrade level picks the rarity
/// whose figures it takes, such as a habitat's capacity.
namespace driftkin::rarities {

inline constexpr std::array<const char*, 6> kNamesInOrder = {"common", "uncommon", "rare",
                                                             "elite",  "epic",     "legendary"};

}  // namespace driftkin::rarities
