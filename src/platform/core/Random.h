#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace driftkin {

/// Chance for whatever need not repeat between devices.
class Random {
public:
    /// Uniform in [0, 1). Each thread has a stream of its own.
    static double next();
    /// Uniform in [0, 1), for what is only seen or heard, such as which of several alike items a picture shows. It is
    /// a stream apart from `next`, so that drawing a screen cannot change what the rules draw after it.
    static double look();
    /// Makes this thread's `next` and `look` repeatable.
    static void seed(std::uint64_t seed);

    /// Hexadecimal digits from the system's secure source, which `seed` does not touch.
    static std::string secretHex(std::size_t digits);
    /// An unguessable identifier in the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.
    static std::string uniqueId();
};

}  // namespace driftkin
