#pragma once

#include <cstdint>

namespace driftkin {

/// The only source of time. Safe on any thread.
class Clock {
public:
    /// Since the program started; never runs backwards.
    static std::int64_t millis();
    /// Since 1970, by the device's calendar.
    static std::int64_t epochMillis();

    /// From now on time stands at this date, and only `advance` moves it.
    static void useVirtualTime(std::int64_t epochMillis);
    static void useRealTime();
    static bool isVirtual();
    static void advance(std::int64_t millis);
};

}  // namespace driftkin
