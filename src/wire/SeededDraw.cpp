/*
 * Draws distinct places by shuffling 0 to count - 1 with the seeded generator: a tournament's
 * event id seeds the shuffle, and each swap turns the next seed into a fraction and the fraction
 * into a place.
 */
#include "wire/SeededDraw.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "platform/core/Numbers.h"

namespace driftkin::seeded {

int inRange(double fraction, int min, int max) {
    // Both ends count: 0 to 2 makes 3, and a fraction of 0.5 gives floor(1.5), which is 1.
    const double count = static_cast<double>(max) - min + 1;
    return toInt(std::floor(fraction * count) + min);
}

std::vector<std::size_t> shuffledPlaces(std::uint32_t seed, int spin, std::size_t count) {
    for (int step = 0; step < spin; ++step) seed = next(seed);
    std::vector<std::size_t> places(count);
    std::iota(places.begin(), places.end(), std::size_t{0});
    for (int i = static_cast<int>(count) - 1; i > 0; --i) {
        seed = next(seed);
        std::swap(places[static_cast<std::size_t>(i)],
                  places[static_cast<std::size_t>(inRange(toFraction(seed), 0, i))]);
    }
    return places;
}

std::vector<std::size_t> tournamentSpeciesPlaces(std::int64_t eventId, std::size_t speciesCount) {
    std::vector<std::size_t> places = shuffledPlaces(static_cast<std::uint32_t>(eventId), kSpinSteps, speciesCount);
    if (places.size() > kTournamentSpecies) places.resize(kTournamentSpecies);
    return places;
}

}  // namespace driftkin::seeded
