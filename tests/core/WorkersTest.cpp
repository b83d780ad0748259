#include "platform/core/Workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/core/Core.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;

TEST(Workers, GiveTheResultOrWhatWasThrownAndRunOffTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    auto where = Workers::run([] { return std::this_thread::get_id(); });
    auto failing = Workers::run([]() -> int { throw std::runtime_error("damaged"); });
    auto sum = Workers::run([] { return 20 + 22; });

    EXPECT_NE(where.get(), mainThread);
    EXPECT_THROW(
        {
            try {
                failing.get();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "damaged");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(sum.get(), 42);
}

TEST(Workers, RunSeveralJobsAtOnceAndOutliveAFutureThatWasDropped) {
    if (std::thread::hardware_concurrency() < 3) GTEST_SKIP() << "one worker only on this machine";
    // Each job waits for the other: on a single worker the first would give up.
    std::promise<void> firstStarted;
    std::promise<void> secondStarted;
    auto first = Workers::run([&, started = secondStarted.get_future()] {
        firstStarted.set_value();
        return started.wait_for(10s) == std::future_status::ready;
    });
    auto second = Workers::run([&, started = firstStarted.get_future()] {
        secondStarted.set_value();
        return started.wait_for(10s) == std::future_status::ready;
    });
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());

    // A result that nobody collects any more is let go by the worker.
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = held;
    Workers::run([copy = std::move(held)] { return *copy; });
    for (int tries = 0; tries < 1000 && !watch.expired(); ++tries) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(watch.expired());
}

// A test plays an earlier start of the game in a copy of its process (a fork), whose game gives the workers work too.
TEST(Workers, RunTheWorkOfACopyOfTheProcessMadeAfterTheyStarted) {
    for (int job = 0; job < 8; ++job) EXPECT_EQ(Workers::run([job] { return job; }).get(), job);
    // Running as the copy is made: the copy still gets its result.
    auto slow = Workers::run([] {
        std::this_thread::sleep_for(50ms);
        return 7;
    });
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto own = Workers::run([] { return 42; });
        const bool ran = own.wait_for(10s) == std::future_status::ready && own.get() == 42;
        const bool kept = slow.wait_for(10s) == std::future_status::ready && slow.get() == 7;
        ::_exit(ran && kept ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy's work did not run";
    EXPECT_EQ(slow.get(), 7);
}

}  // namespace
}  // namespace driftkin
