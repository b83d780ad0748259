#pragma once

#include <cstdint>

namespace driftkin {

/// The step of the seeded generator (Park and Miller's minimal standard), for code that keeps a bare seed.
class RandUtils {
public:
    static constexpr std::uint32_t kMod = 2147483647;
    static constexpr std::uint32_t kMult = 16807;

    /// The seed that follows `seed`.
    static constexpr std::uint32_t random(std::uint32_t seed) {
        return static_cast<std::uint32_t>(std::uint64_t{seed} * kMult % kMod);
    }
    /// A seed, never 0, from a fraction in [0, 1].
    static std::uint32_t getSeedFromNumber(double n);
    static constexpr double toNumber(std::uint32_t seed) { return static_cast<double>(seed) / kMod; }
};

}  // namespace driftkin
