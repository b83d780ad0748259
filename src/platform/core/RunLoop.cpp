/*
 * Runs the work between frames from one shared state: sources to poll, a queue of tasks and an
 * error handler. A turn goes through sources, tasks, due timers and freeing in that order, and
 * waitUntil repeats turns until a given time. Only the task queue has a lock, so the sources and
 * the handler belong to one thread.
 */
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

namespace driftkin {
namespace {

struct LoopState {
    std::vector<RunLoop::Source*> sources;
    Callback<void(const std::string&)> onUncaughtError;
    std::mutex taskLock;
    std::deque<Callback<>> tasks;
};

// Never destroyed, because static sources remove themselves while the program exits.
LoopState& loop() {
    static auto* state = new LoopState;
    return *state;
}

std::size_t waitingTasks() {
    const std::lock_guard guard(loop().taskLock);
    return loop().tasks.size();
}

Callback<> takeTask() {
    const std::lock_guard guard(loop().taskLock);
    // Moved out under the lock but run by the caller after its release, so a task can post
    // another. The queue must not be empty.
    Callback<> task = std::move(loop().tasks.front());
    loop().tasks.pop_front();
    return task;
}

bool hasSource(const RunLoop::Source* source) {
    return std::ranges::count(loop().sources, source) > 0;
}

}  // namespace

void RunLoop::addSource(Source& source) {
    if (!hasSource(&source)) loop().sources.push_back(&source);
}

void RunLoop::removeSource(Source& source) {
    std::erase(loop().sources, &source);
}

void RunLoop::post(Callback<> task) {
    const std::lock_guard guard(loop().taskLock);
    loop().tasks.push_back(std::move(task));
}

void RunLoop::turn() {
    // Works on a copy, since a poll may add or remove sources, and looks each one up again so that
    // a source removed by an earlier poll is not called.
    for (Source* source : std::vector(loop().sources)) {
        if (hasSource(source)) guard([source] { source->poll(); });
    }
    // The count is taken once: if three tasks wait and each posts another, three run now and three
    // wait for the next turn.
    for (std::size_t count = waitingTasks(); count > 0; --count) guard(takeTask());
    Timer::fireDueTimers();
    Object::collect();
}

bool RunLoop::busy() {
    return waitingTasks() > 0 || std::ranges::any_of(loop().sources, &Source::busy);
}

void RunLoop::waitUntil(std::chrono::steady_clock::time_point time) {
    using std::chrono::steady_clock;
    // Short enough for a reply on this machine to be taken in as soon as it comes.
    constexpr auto kSlice = std::chrono::milliseconds(1);
    while (steady_clock::now() < time) {
        const std::optional<std::int64_t> due = Timer::nextDueTime();
        const bool sourceBusy = std::ranges::any_of(loop().sources, &Source::busy);
        if (waitingTasks() > 0 || (due && *due <= Clock::millis())) {
            turn();
            continue;
        }
        auto wake = time;
        if (sourceBusy) {
            turn();
            wake = std::min(wake, steady_clock::now() + kSlice);
        }
        // Carries the due time over from Clock to the steady clock: a timer due in 5 ms cuts a 16
        // ms wait to 5.
        if (due) wake = std::min(wake, steady_clock::now() + std::chrono::milliseconds(*due - Clock::millis()));
        std::this_thread::sleep_until(wake);
    }
}

void RunLoop::guard(const Callback<>& task) {
    if (!loop().onUncaughtError) return task();
    try {
        task();
    } catch (const std::exception& error) {
        // Read again and copied, because the task may have cleared the handler, and the handler
        // may replace itself while it runs.
        const auto handler = loop().onUncaughtError;
        if (!handler) throw;
        handler(error.what());
    } catch (...) {
        const auto handler = loop().onUncaughtError;
        if (!handler) throw;
        handler("an exception that is not an error");
    }
}

void RunLoop::setUncaughtErrorHandler(Callback<void(const std::string&)> handler) {
    loop().onUncaughtError = std::move(handler);
}

}  // namespace driftkin
