/*
 * Advances a seed and derives each number from it, so the same seed and order of calls repeat the
 * same sequence.
 */
#include "engine/util/Rand.h"

#include "engine/util/RandUtils.h"
#include "platform/core/Clock.h"
#include "platform/core/Core.h"
#include "wire/SeededDraw.h"

#include <cmath>

namespace driftkin {

Rand::Rand(std::uint32_t seed, int seedInitializeType) : m_Seed(seed) {
    for (int step = 0; step < seedInitializeType; ++step) randomUint();
}

Rand& Rand::getDefault() {
    // The clock is read on the first call only. Adding 1 avoids seed 0, from which the generator
    // never moves.
    static Rand shared(static_cast<std::uint32_t>(Clock::millis() + 1), kRandSeedInitializeSpin);
    return shared;
}

double Rand::random() {
    return RandUtils::toNumber(randomUint());
}

std::uint32_t Rand::randomUint() {
    m_Seed = RandUtils::random(m_Seed);
    return m_Seed;
}

int Rand::randInRangeInt(int min, int max) {
    if (min > max) std::swap(min, max);
    return seeded::inRange(random(), min, max);
}

}  // namespace driftkin
