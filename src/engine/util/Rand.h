#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace driftkin {

/// The seeded generator, for whatever must come out the same on every device or in a replay.
/// A copy draws the same numbers again, so pass it by reference.
class Rand {
public:
    static constexpr int kRandSeedInitializeAsIs = 0;
    static constexpr int kRandSeedInitializeSpin = 100;

    /// `seedInitializeType` is the number of warm-up steps.
    explicit Rand(std::uint32_t seed, int seedInitializeType = kRandSeedInitializeAsIs);

    /// The shared generator, seeded from the clock on first use.
    static Rand& getDefault();

    std::uint32_t seed() const { return m_Seed; }

    // Each of these takes exactly one step.
    double random();
    std::uint32_t randomUint();
    /// Both bounds are included, in either order.
    int randInRangeInt(int min, int max);

    template <class T>
    std::optional<T> randomElementFromArray(const std::vector<T>& list) {
        const int index = randInRangeInt(0, static_cast<int>(list.size()) - 1);
        if (list.empty()) return std::nullopt;
        return list[index];
    }

    /// Takes one step less than the list has elements.
    template <class T>
    void shuffleArray(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) std::swap(list[i], list[randInRangeInt(0, i)]);
    }

private:
    std::uint32_t m_Seed;
};

}  // namespace driftkin
