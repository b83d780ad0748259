#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The local clock, the server's clock, the periodic ticks and the texts of durations.
///
/// Local times and deadlines are milliseconds since the application started; server times are seconds.
class TimeManager {
public:
    static constexpr int SECOND_IN_SECONDS = 1;
    static constexpr int MINUTE_IN_SECONDS = 60;
    static constexpr int kOneHourInSeconds = 3600;
    static constexpr int kTwentyHoursInSeconds = 72000;
    static constexpr int kTwentyThreeHoursInSeconds = 82800;
    static constexpr int kTwentyFourHoursInSeconds = 86400;
    static constexpr int kSecondInMs = 1000;

    /// The units that `secsToString` can be told to leave out.
    enum TimeFlag : int { kTimeFlagDays = 1, kTimeFlagHours = 2, kTimeFlagMinutes = 4, kTimeFlagSeconds = 8 };

    static constexpr int kNoDigitLimit = -1;

    /// The event that the three tick dispatchers send.
    static constexpr char kEventTimer[] = "timer";

    /// A deadline that was never set, which counts as expired.
    static constexpr std::int64_t kNoDeadline = -1;

    static void init();
    /// Reads the unit abbreviations, once the texts are loaded. They are kept, so a change of language after start-up
    /// needs this again.
    static void postInit();
    static bool inited();

    // Ticks

    /// Dispatches the ticks that are due.
    static void update();

    static EventDispatcher& secondTimer();
    static EventDispatcher& fiveSecondTimer();
    static EventDispatcher& minuteTimer();

    // The local clock

    static std::int64_t time();
    static std::int64_t getTime();
    static double getTimeInSecs();
    static double toSecs(double milliseconds);

    /// The deadline that lies this far ahead.
    static std::int64_t setTimer(std::int64_t milliseconds);
    static std::int64_t setTimerInSecs(double seconds);
    static bool timerExpired(std::int64_t deadline);

    /// These four never go below 0.
    static std::int64_t timeSince(std::int64_t localTime);
    static double timeSinceInSecs(std::int64_t localTime);
    static std::int64_t timeUntil(std::int64_t deadline);
    static double timeUntilInSecs(std::int64_t deadline);

    // The server's clock

    static void setServerTime(double seconds);
    /// The time last received, not advanced; 0 before the first reply.
    static double serverTime();
    /// The current server time in whole seconds.
    static double getServerTime();

    /// Seconds since and until a server timestamp, never below 0.
    static double timeSinceSTS(double timestamp);
    static double timeUntilSTS(double timestamp);
    /// Whether min < now <= max.
    static bool inServerTimeRange(double min, double max);

    // Texts

    /// Such as "01h 05m 00s": at most `digitLimit` units, and none of those in `omittedUnits`.
    static std::string secsToString(double seconds, int digitLimit = kNoDigitLimit, int omittedUnits = 0);
    /// Such as "01:05:00", or "05:00" below an hour.
    static std::string convertToHHMMSS(double seconds);
    /// Such as "5 min" or "2 days"; empty up to a minute.
    static std::string singleDigitTime(double seconds);
};

}  // namespace driftkin
