#include "platform/core/Random.h"

#include <fmt/format.h>

#include <cmath>
#include <random>

#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

std::mt19937_64& generator() {
    thread_local std::mt19937_64 stream(std::random_device{}());
    return stream;
}

}  // namespace

double Random::next() {
    // By hand, because the standard distributions differ between libraries.
    constexpr int kMantissaBits = 53;
    return std::ldexp(static_cast<double>(generator()() >> (64 - kMantissaBits)), -kMantissaBits);
}

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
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
