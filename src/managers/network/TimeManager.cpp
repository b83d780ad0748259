/*
 * Provides the local clock, an estimate of the server's clock, three periodic ticks and the texts
 * of durations. `init` aligns the ticks to the present, and `update` then announces the periods
 * that have passed. The server's time is the value last received plus the local time elapsed
 * since, so `setServerTime` stores both together. The abbreviations that `secsToString` uses stay
 * empty until `postInit` has read them.
 */
#include "managers/network/TimeManager.h"

#include <array>

#include "managers/data/LocalizationManager.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

constexpr double kMinute = TimeManager::MINUTE_IN_SECONDS;
constexpr double kHour = TimeManager::kOneHourInSeconds;
constexpr double kDay = TimeManager::kTwentyFourHoursInSeconds;

/// Announces the boundaries of a fixed grid of periods, at most one in a frame.
class TickLine {
public:
    // Widened before the multiplication, so that the product is computed in 64 bits.
    explicit TickLine(int seconds) : m_Period(std::int64_t{seconds} * TimeManager::kSecondInMs) {}

    EventDispatcher& dispatcher() {
        // Created on first use, since the lines themselves are static objects built before the
        // program's `main` runs.
        if (!m_Dispatcher) m_Dispatcher = make<EventDispatcher>();
        return *m_Dispatcher;
    }

    void alignTo(std::int64_t now) { m_Phase = now; }

    void update(std::int64_t now) {
        if (now - m_Phase <= m_Period) return;
        // Moves to the latest boundary, not to `now`, so that late frames do not make the grid
        // drift. With a period of 1000 and a phase of 0, an update at 2500 sets the phase to 2000
        // and sends one event for the two periods. It is set before the dispatch, so a listener
        // that calls `update` does not get the same tick again.
        m_Phase = now - (now - m_Phase) % m_Period;
        dispatcher().dispatchEventWith(TimeManager::kEventTimer);
    }

private:
    std::int64_t m_Period;
    std::int64_t m_Phase = 0;
    Ref<EventDispatcher> m_Dispatcher;
};

TickLine s_SecondLine(TimeManager::SECOND_IN_SECONDS);
TickLine s_FiveSecondLine(5 * TimeManager::SECOND_IN_SECONDS);
TickLine s_MinuteLine(TimeManager::MINUTE_IN_SECONDS);
// Ticks that fall due in the same frame go out in this order.
const std::array s_Lines{&s_SecondLine, &s_FiveSecondLine, &s_MinuteLine};

bool s_Inited = false;
double s_ServerTime = 0;
std::int64_t s_LocalTimeAtLastServerSync = 0;

std::string s_LocalizedDays;
std::string s_LocalizedHours;
std::string s_LocalizedMinutes;
std::string s_LocalizedSeconds;

/// A length of time in whole units. A negative one counts as none.
struct Duration {
    explicit Duration(double totalSeconds) {
        // Clamped first, as the remainders below would otherwise be negative. For 90061 seconds
        // the fields are 1 day, 25 total hours, 1 hour, 1 minute and 1 second: `hours` is what is
        // left after the days, while `totalHours` includes them.
        const std::int64_t whole = std::max<std::int64_t>(toInt64(totalSeconds), 0);
        days = whole / TimeManager::kTwentyFourHoursInSeconds;
        totalHours = whole / TimeManager::kOneHourInSeconds;
        hours = whole % TimeManager::kTwentyFourHoursInSeconds / TimeManager::kOneHourInSeconds;
        minutes = whole % TimeManager::kOneHourInSeconds / TimeManager::MINUTE_IN_SECONDS;
        seconds = whole % TimeManager::MINUTE_IN_SECONDS;
    }

    std::int64_t days;
    std::int64_t totalHours;
    std::int64_t hours;
    std::int64_t minutes;
    std::int64_t seconds;
};

}  // namespace

void TimeManager::init() {
    // Without this the phase would be 0, and a clock already past a period would tick at the first
    // update.
    for (TickLine* line : s_Lines) line->alignTo(getTime());
    s_Inited = true;
}

void TimeManager::postInit() {
    s_LocalizedDays = LocalizationManager::msg("time_abbreviated_day");
    s_LocalizedHours = LocalizationManager::msg("time_abbreviated_hours");
    s_LocalizedMinutes = LocalizationManager::msg("time_abbreviated_minutes");
    s_LocalizedSeconds = LocalizationManager::msg("time_abbreviated_seconds");
}

bool TimeManager::inited() {
    return s_Inited;
}

// Ticks

void TimeManager::update() {
    const std::int64_t now = getTime();
    for (TickLine* line : s_Lines) line->update(now);
}

EventDispatcher& TimeManager::secondTimer() {
    return s_SecondLine.dispatcher();
}

EventDispatcher& TimeManager::fiveSecondTimer() {
    return s_FiveSecondLine.dispatcher();
}

EventDispatcher& TimeManager::minuteTimer() {
    return s_MinuteLine.dispatcher();
}

// The local clock

std::int64_t TimeManager::time() {
    return Clock::millis();
}

std::int64_t TimeManager::getTime() {
    return Clock::millis();
}

double TimeManager::getTimeInSecs() {
    return toSecs(static_cast<double>(getTime()));
}

double TimeManager::toSecs(double milliseconds) {
    return milliseconds / kSecondInMs;
}

std::int64_t TimeManager::setTimer(std::int64_t milliseconds) {
    return getTime() + milliseconds;
}

std::int64_t TimeManager::setTimerInSecs(double seconds) {
    return setTimer(toInt64(seconds * kSecondInMs));
}

bool TimeManager::timerExpired(std::int64_t deadline) {
    // At the very millisecond of the deadline the timer has not expired yet, although `timeUntil`
    // already gives 0.
    return deadline == kNoDeadline || getTime() > deadline;
}

std::int64_t TimeManager::timeSince(std::int64_t localTime) {
    return std::max<std::int64_t>(getTime() - localTime, 0);
}

double TimeManager::timeSinceInSecs(std::int64_t localTime) {
    return toSecs(static_cast<double>(timeSince(localTime)));
}

std::int64_t TimeManager::timeUntil(std::int64_t deadline) {
    return std::max<std::int64_t>(deadline - getTime(), 0);
}

double TimeManager::timeUntilInSecs(std::int64_t deadline) {
    return toSecs(static_cast<double>(timeUntil(deadline)));
}

// The server's clock

void TimeManager::setServerTime(double seconds) {
    s_ServerTime = seconds;
    // Has to be taken along with the server's time, since `getServerTime` adds what has passed
    // since this moment.
    s_LocalTimeAtLastServerSync = getTime();
}

double TimeManager::serverTime() {
    return s_ServerTime;
}

double TimeManager::getServerTime() {
    // A time of 1000 received 2600 ms ago gives 1002.6, which becomes 1003.
    return roundHalfUp(s_ServerTime + timeSinceInSecs(s_LocalTimeAtLastServerSync));
}

double TimeManager::timeSinceSTS(double timestamp) {
    return std::max(0.0, getServerTime() - timestamp);
}

double TimeManager::timeUntilSTS(double timestamp) {
    return std::max(0.0, timestamp - getServerTime());
}

bool TimeManager::inServerTimeRange(double min, double max) {
    const double now = getServerTime();
    return min < now && now <= max;
}

// Texts

std::string TimeManager::secsToString(double seconds, int digitLimit, int omittedUnits) {
    const Duration duration(seconds);
    std::string text;
    int written = 0;
    const auto write = [&](TimeFlag unit, std::int64_t value, const std::string& abbreviation) {
        const bool isLast = unit == kTimeFlagSeconds;
        // Zeros are skipped until a unit has been written, and kept after that. Seconds are
        // exempt, so a duration of 0 still gives "00" with its abbreviation, unless seconds are
        // omitted.
        const bool isLeadingZero = value == 0 && written == 0 && !isLast;
        const bool hasRoom = digitLimit == kNoDigitLimit || written < digitLimit;
        // An omitted unit uses up no room, and its value is not carried into the smaller ones:
        // 90000 seconds without days shows 1 hour, not 25.
        if (isLeadingZero || !hasRoom || (omittedUnits & unit) != 0) return;
        // Units stand apart by one blank; none trails after the last one written.
        text += fmt::format("{}{:02}{}", written == 0 ? "" : " ", value, abbreviation);
        ++written;
    };
    // Largest unit first, since `written` decides both what is a leading zero and whether there is
    // room left.
    write(kTimeFlagDays, duration.days, s_LocalizedDays);
    write(kTimeFlagHours, duration.hours, s_LocalizedHours);
    write(kTimeFlagMinutes, duration.minutes, s_LocalizedMinutes);
    write(kTimeFlagSeconds, duration.seconds, s_LocalizedSeconds);
    return text;
}

std::string TimeManager::convertToHHMMSS(double seconds) {
    const Duration duration(seconds);
    // Days are folded into the hours, so 90061 seconds gives "25:01:01".
    const std::string hours = duration.totalHours == 0 ? "" : fmt::format("{:02}:", duration.totalHours);
    return fmt::format("{}{:02}:{:02}", hours, duration.minutes, duration.seconds);
}

std::string TimeManager::singleDigitTime(double seconds) {
    const Duration duration(seconds);
    // The largest unit is tested first, so each later line can rely on the value being below the
    // one before. The minute's test is strict: 60 gives an empty text and 61 gives "1 min".
    if (seconds >= kDay) return fmt::format("{} {}", duration.days, duration.days > 1 ? "days" : "day");
    if (seconds >= kHour) return fmt::format("{} hrs", duration.hours);
    if (seconds > kMinute) return fmt::format("{} min", duration.minutes);
    return "";
}

}  // namespace driftkin
