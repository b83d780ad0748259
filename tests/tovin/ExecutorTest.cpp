/*
 * Checks the order in which an executor limited to one task starts, finishes and cancels its work.
 * Submitted tasks wait for a tick, and each later one waits until the running one completes its
 * future. Shutdown is then followed up to the signal that the last task has ended.
 */
#include "tovin/executor/Executor.h"

#include "tovin/Loading.h"

namespace driftkin::tovin {
namespace {

TEST(Executor, RunsOneTaskAtATimeAndOutlivesOneThatThrows) {
    const auto executor = make<Executor>(1);
    Ref<FutureTask> first;
    const auto futures = executor->submitAll({
        [&](FutureTask& task) { first = task; },
        [](FutureTask&) { throw std::runtime_error("broken"); },
        [](const Executor::OnSuccess& succeed, const Executor::OnFailure&) { succeed(nullptr); },
    });
    EXPECT_FALSE(first);
    runTicks();
    EXPECT_FALSE(futures[1]->isComplete());

    // This call also runs the rest of the queue: the second task throws, which fails its future
    // with the exception's text, and the third still succeeds.
    first->succeed();
    EXPECT_EQ(futures[1]->error(), "broken");
    EXPECT_TRUE(futures[2]->isSuccessful());
    EXPECT_TRUE(executor->isIdle());
    EXPECT_NO_THROW(first->succeed());
}

TEST(Executor, ShuttingDownNowCancelsOnlyWhatHasNotStarted) {
    const auto executor = make<Executor>(1);
    Ref<FutureTask> running;
    const Executor::Task task = [&](FutureTask& started) { running = started; };
    const auto futures = executor->submitAll({task, task, task});
    int terminations = 0;
    executor->terminated.add([&] { ++terminations; });
    runTicks();

    // One of the three tasks is running, so two are handed back.
    EXPECT_EQ(executor->shutdownNow().size(), 2);
    EXPECT_TRUE(futures[2]->isCancelled());
    EXPECT_EQ(terminations, 0);
    running->succeedAfter([&] { running->fail("no"); });
    EXPECT_TRUE(running->isFailure());
    executor->shutdown();
    EXPECT_EQ(terminations, 1);
    EXPECT_THAT([&] { executor->submit(task); }, ThrowsText("Submission to a shutdown executor!"));

    int calls = 0;
    running->monitoredCallback([&] { calls += 1; })();
    running->monitoredCallback([&] { calls += 10; }, false)();
    // The task is already complete, so the first callback is dropped; passing false lets the
    // second run.
    EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace driftkin::tovin
