#pragma once

#include <cstdint>

#include "wire/SeededDraw.h"

namespace driftkin {

/// The step of the seeded generator (Park and Miller's minimal standard), for code that keeps a bare seed.
class RandUtils {
public:
    static constexpr std::uint32_t kMod = seeded::kModulus;
    static constexpr std::uint32_t kMult = seeded::kMultiplier;

    /// The seed that follows `seed`.
    static constexpr std::uint32_t random(std::uint32_t seed) { return seeded::next(seed); }
    /// A seed, never 0, from a fraction in [0, 1].
    static std::uint32_t getSeedFromNumber(double n);
    static constexpr double toNumber(std::uint32_t seed) { return seeded::toFraction(seed); }
};

}  // namespace driftkin
