/*
 * Drives timers and posted tasks by hand: a test advances the clock, lets the loop take a turn or
 * wait, and reads the order of effects from a counter or a string.
 */
#include "platform/core/RunLoop.h"

#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Core.h"
#include "platform/core/Timer.h"

namespace driftkin {
namespace {

void pass(int millis) {
    Clock::advance(millis);
    RunLoop::turn();
}

TEST(Timers, KeepTheirRhythmButDoNotCatchUp) {
    auto timer = make<Timer>(50);
    int ticks = 0;
    timer->addEventListener(Timer::TIMER, [&] { ++ticks; });
    timer->run();
    for (int frame = 0; frame < 30; ++frame) pass(33);
    // 30 frames of 33 ms make 990 ms, which holds 19 multiples of 50, the last at 950.
    EXPECT_EQ(ticks, 19);
    pass(10'000);
    // The 10 s gap earned a single tick, and this turn shows that no missed ones are queued behind
    // it.
    pass(1);
    EXPECT_EQ(ticks, 20);

    timer = nullptr;
    pass(100);
    EXPECT_EQ(ticks, 20);
}

TEST(Timers, ADelayedCallArrivesOnceInTimeOrderUnlessStopped) {
    std::string order;
    Timer::after(20, [&] { order += 'b'; });
    Timer::after(10, [&] { order += 'a'; });
    Timer::after(15, [&] { order += 'x'; })->stop();
    pass(9);
    EXPECT_EQ(order, "");
    pass(100);
    pass(100);
    EXPECT_EQ(order, "ab");
    EXPECT_FALSE(Object::census().contains("Timer"));
}

TEST(RunLoop, AFailingTaskIsReportedAndTheOthersStillRun) {
    std::string order;
    RunLoop::setUncaughtErrorHandler([&](const std::string& message) { order += message; });
    RunLoop::post([] { throw std::runtime_error("a"); });
    std::thread([&] {
        RunLoop::post([&] {
            order += 'b';
            RunLoop::post([&] { order += 'c'; });
        });
    }).join();
    RunLoop::turn();
    // 'c' was posted from within the turn, so it waits for the next one, and the loop still counts
    // as busy.
    EXPECT_EQ(order, "ab");
    EXPECT_TRUE(RunLoop::busy());
    RunLoop::turn();
    EXPECT_EQ(order, "abc");
}

TEST(RunLoop, WhatFallsDueWhileItWaitsIsDoneThenAndTheWaitStillLasts) {
    using namespace std::chrono_literals;
    std::string order;
    Timer::after(5, [&] {
        order += 'a';
        RunLoop::post([&] { order += 'b'; });
    });
    Timer::after(50, [&] { order += 'x'; });
    Clock::advance(5);
    RunLoop::post([&] { order += 'p'; });
    const auto until = std::chrono::steady_clock::now() + 20ms;
    // 'b' is posted by the timer during the wait and still runs within it; 'x', due at 50, does
    // not.
    RunLoop::waitUntil(until);
    EXPECT_EQ(order, "pab");
    EXPECT_GE(std::chrono::steady_clock::now(), until);
}

}  // namespace
}  // namespace driftkin
