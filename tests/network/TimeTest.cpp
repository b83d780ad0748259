/*
 * Checks the repeating timers, the estimate of server time, deadlines and the texts for durations
 * in TimeManager. Time passes through Clock::advance alone, so each expected value can be worked
 * out from the steps. TimeManager and the clock are static and keep their state from test to test,
 * which is why the tests measure from a start or a server time that they set themselves.
 */
#include <gmock/gmock.h>

#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

TEST(Time, TickLinesFireOnceAFrameOnTheGridOfTheirStart) {
    const std::int64_t start = Clock::millis();
    TimeManager::init();
    // The listeners copy these pointers and may stay registered after the test, so the lists have
    // to live as long as they do.
    auto seconds = std::make_shared<std::vector<std::int64_t>>();
    auto fives = std::make_shared<std::vector<std::int64_t>>();
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer,
                                                [=] { seconds->push_back(Clock::millis() - start); });
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer,
                                                    [=] { fives->push_back(Clock::millis() - start); });
    for (const std::int64_t frame : {1000, 1001, 1400, 2100, 2800, 3500, 4200, 4900, 5600, 17'600}) {
        // The list holds times since the start, and this turns each into the step from the present
        // time.
        Clock::advance(start + frame - Clock::millis());
        TimeManager::update();
    }
    // 1000 is not past the first boundary; 1001 is. Then every 700 ms, and once after a gap of twelve seconds.
    EXPECT_THAT(*seconds, testing::ElementsAre(1001, 2100, 3500, 4200, 5600, 17'600));
    // The boundary at 5000 is passed by 5600. The last step passes both 10,000 and 15,000 and
    // still fires once, so missed ticks are not made up.
    EXPECT_THAT(*fives, testing::ElementsAre(5600, 17'600));
}

TEST(Time, ServerTimeRunsOnFromTheLastReplyInWholeSeconds) {
    TimeManager::setServerTime(100);
    Clock::advance(1400);
    // Rounded to the nearest second, not cut off: 101.4 reads as 101, and 101.5 in the next step
    // reads as 102.
    EXPECT_EQ(TimeManager::getServerTime(), 101);
    Clock::advance(100);
    EXPECT_EQ(TimeManager::getServerTime(), 102);
    // The plain getter keeps the value of the last reply, while the other one runs on.
    EXPECT_EQ(TimeManager::serverTime(), 100);
    // It is 102 now, so 90 is past and 110 is still to come; both differences stop at 0 instead of
    // turning negative.
    EXPECT_EQ(TimeManager::timeUntilSTS(90), 0);
    EXPECT_EQ(TimeManager::timeSinceSTS(110), 0);
    // The start of a range is outside it and the end is inside.
    EXPECT_FALSE(TimeManager::inServerTimeRange(102, 200));
    EXPECT_TRUE(TimeManager::inServerTimeRange(0, 102));

    const std::int64_t deadline = TimeManager::setTimer(500);
    // Having no deadline counts as expired, so a caller need not test for it first.
    EXPECT_TRUE(TimeManager::timerExpired(TimeManager::kNoDeadline));
    Clock::advance(500);
    EXPECT_FALSE(TimeManager::timerExpired(deadline)) << "at exactly the deadline";
    Clock::advance(1);
    EXPECT_TRUE(TimeManager::timerExpired(deadline));
}

TEST(Time, DurationsReadAsTheHudShowsThem) {
    TimeManager::postInit();
    const std::string d = LocalizationManager::msg("time_abbreviated_day");
    const std::string h = LocalizationManager::msg("time_abbreviated_hours");
    const std::string m = LocalizationManager::msg("time_abbreviated_minutes");
    const std::string s = LocalizationManager::msg("time_abbreviated_seconds");
    const struct {
        double seconds;
        // The largest number of units to show, counted from the largest unit present; -1 sets no
        // limit. 90061 seconds are one day, one hour, one minute and one second, and 2 keeps the
        // day and the hour.
        int digits;
        // Flags of units to leave out. Zero units between larger and smaller ones are still shown,
        // as the row for 86405 has it.
        int omitted;
        std::string text;
    } cases[] = {
        {3700, 2, TimeManager::kTimeFlagSeconds, "01" + h + " 01" + m},
        {3700, -1, TimeManager::kTimeFlagSeconds, "01" + h + " 01" + m},
        {90061, 2, 0, "01" + d + " 01" + h},
        {125, -1, 0, "02" + m + " 05" + s},
        {59, -1, TimeManager::kTimeFlagSeconds, ""},
        {0, -1, 0, "00" + s},
        {90061, -1, 0, "01" + d + " 01" + h + " 01" + m + " 01" + s},
        {86405, -1, 0, "01" + d + " 00" + h + " 00" + m + " 05" + s},
    };
    for (const auto& [seconds, digits, omitted, text] : cases) {
        EXPECT_EQ(TimeManager::secsToString(seconds, digits, omitted), text) << seconds;
    }

    // Hours appear from 3600 seconds on and may grow past two digits.
    EXPECT_EQ(TimeManager::convertToHHMMSS(59), "00:59");
    EXPECT_EQ(TimeManager::convertToHHMMSS(3600), "01:00:00");
    EXPECT_EQ(TimeManager::convertToHHMMSS(360'000), "100:00:00");
    // Shows one unit, the largest that fits, with a plural from two on.
    const std::pair<double, std::string> coarse[] = {
        {60, ""}, {61, "1 min"}, {7200, "2 hrs"}, {86400, "1 day"}, {172'800, "2 days"},
    };
    for (const auto& [seconds, text] : coarse) EXPECT_EQ(TimeManager::singleDigitTime(seconds), text) << seconds;
}

}  // namespace
}  // namespace driftkin
