#pragma once

#include <cstdint>

namespace driftkin {

/// A moment as a calendar shows it.
struct Date {
    int year = 1970;
    /// From 1.
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    /// 0 is Sunday.
    int weekday = 4;
    /// How far local time is ahead of UTC.
    int utcOffsetMinutes = 0;
};

/// The only source of time. Safe on any thread.
class Clock {
public:
    /// Since the program started; never runs backwards.
    static std::int64_t millis();
    /// Since 1970, by the device's calendar.
    static std::int64_t epochMillis();
    static Date localDate(std::int64_t epochMillis);
    static Date utcDate(std::int64_t epochMillis);

    /// From now on time stands at this date, and only `advance` moves it.
    static void useVirtualTime(std::int64_t epochMillis);
    static void useRealTime();
    static bool isVirtual();
    static void advance(std::int64_t millis);
};

}  // namespace driftkin
