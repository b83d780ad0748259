#include "platform/core/Random.h"

#include <fmt/format.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>

#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

/// Set apart from the seed of the rules' stream, so that the two never draw the same numbers.
constexpr std::uint64_t kLookSeedOffset = 0x9e3779b97f4a7c15ULL;
/// The most that the system hands out at once is 256 bytes.
constexpr std::size_t kSecretChunk = 32;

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
    // Drawn from the system without opening a file, so that a process that has all the files it may open (a server
    // full of connections) still makes its secrets.
    std::array<unsigned char, kSecretChunk> bytes{};
    std::string text;
    while (text.size() < digits) {
        if (getentropy(bytes.data(), bytes.size()) != 0) throw std::runtime_error("the system gives no random bytes");
        for (const unsigned char byte : bytes) text += fmt::format("{:02x}", byte);
    }
    return text.substr(0, digits);
}

std::string Random::uniqueId() {
    return unicode::toUpper(
        fmt::format("{}-{}-{}-{}-{}", secretHex(8), secretHex(4), secretHex(4), secretHex(4), secretHex(12)));
}

}  // namespace driftkin
