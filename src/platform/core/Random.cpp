#include "platform/core/Random.h"

#include <fmt/format.h>

#include <cmath>
#include <random>

#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

/// Set apart from the seed of the rules' stream, so that the two never draw the same numbers.
constexpr std::uint64_t kLookSeedOffset = 0x9e3779b97f4a7c15ULL;

std::mt19937_64& generator() {
    thread_local std::mt19937_64 stream(std::random_device{}());
    return stream;
}

std::mt19937_64& lookGenerator() {
    thread_local std::mt19937_64 stream(std::random_device{}());
    return stream;
}

double uniform(std::mt19937_64& stream) {
    // By hand, because the standard distributions differ between libraries.
    constexpr int kMantissaBits = 53;
    return std::ldexp(static_cast<double>(stream() >> (64 - kMantissaBits)), -kMantissaBits);
}

}  // namespace

double Random::next() {
    return uniform(generator());
}

double Random::look() {
    return uniform(lookGenerator());
}

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
    lookGenerator().seed(seed ^ kLookSeedOffset);
}

std::string Random::secretHex(std::size_t digits) {
    std::random_device source("/dev/urandom");
    std::string text;
    while (text.size() < digits) text += fmt::format("{:08x}", source());
    return text.substr(0, digits);
}

std::string Random::uniqueId() {
    return unicode::toUpper(
        fmt::format("{}-{}-{}-{}-{}", secretHex(8), secretHex(4), secretHex(4), secretHex(4), secretHex(12)));
}

}  // namespace driftkin
