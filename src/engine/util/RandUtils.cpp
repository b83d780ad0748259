/*
 * Turns a fraction into a generator seed.
 */
#include "engine/util/RandUtils.h"

#include "platform/core/Core.h"

#include <cmath>

namespace driftkin {

std::uint32_t RandUtils::getSeedFromNumber(double n) {
    const std::uint32_t seed = toUint(std::ceil(n * kMod)) % kMod;
    // 0 and 1 both arrive here as 0.
    return seed == 0 ? 1 : seed;
}

}  // namespace driftkin
