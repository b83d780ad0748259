#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The seeded generator's arithmetic, and the draws that the game and the server must both make alike.
namespace driftkin::seeded {

inline constexpr std::uint32_t kModulus = 2147483647;
inline constexpr std::uint32_t kMultiplier = 16807;
/// The warm-up steps of a generator whose seed is a small number such as an id.
inline constexpr int kSpinSteps = 100;
/// How many species a two-of-three tournament draws.
inline constexpr std::size_t kTournamentSpecies = 3;

/// The seed that follows `seed` (Park and Miller's minimal standard).
constexpr std::uint32_t next(std::uint32_t seed) {
    return static_cast<std::uint32_t>(std::uint64_t{seed} * kMultiplier % kModulus);
}
constexpr double toFraction(std::uint32_t seed) {
    return static_cast<double>(seed) / kModulus;
}
/// A whole number from `min` to `max` (`min` <= `max`), both included, for a fraction in [0, 1].
int inRange(double fraction, int min, int max);

/// Where the places 0 to `count` - 1 stand after a shuffle by a generator seeded with `seed` and warmed up `spin`
/// steps: from the last place down to the second, each swaps with a place drawn up to it.
std::vector<std::size_t> shuffledPlaces(std::uint32_t seed, int spin, std::size_t count);

/// The species that a two-of-three tournament asks for: the places, among the species of its rarity in the catalogue's
/// order, of the three drawn for the event (fewer when the rarity has fewer).
std::vector<std::size_t> tournamentSpeciesPlaces(std::int64_t eventId, std::size_t speciesCount);

}  // namespace driftkin::seeded
