#include "platform/core/RunLoop.h"

#include <poll.h>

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
    int watched = -1;
    Callback<> onWatchedReadable;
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
    Callback<> task = std::move(loop().tasks.front());
    loop().tasks.pop_front();
    return task;
}

/// Sleeps, but wakes to hand over what the watched descriptor brings as soon as it brings it.
void sleepUntil(std::chrono::steady_clock::time_point wake) {
    using namespace std::chrono;
    if (loop().watched < 0) return std::this_thread::sleep_until(wake);
    for (auto now = steady_clock::now(); now < wake; now = steady_clock::now()) {
        pollfd watched{.fd = loop().watched, .events = POLLIN, .revents = 0};
        const auto left = ceil<milliseconds>(wake - now).count();
        if (::poll(&watched, 1, static_cast<int>(left)) <= 0) continue;
        if ((watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            // A connection that broke would wake every wait at once; its owner finds out by itself.
            loop().watched = -1;
            return std::this_thread::sleep_until(wake);
        }
        if (const auto task = loop().onWatchedReadable) RunLoop::guard(task);
    }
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
    for (Source* source : std::vector(loop().sources)) {
        if (hasSource(source)) guard([source] { source->poll(); });
    }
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
        if (due) wake = std::min(wake, steady_clock::now() + std::chrono::milliseconds(*due - Clock::millis()));
        sleepUntil(wake);
    }
}

void RunLoop::watchWhileWaiting(int descriptor, Callback<> onReadable) {
    loop().watched = descriptor;
    loop().onWatchedReadable = std::move(onReadable);
}

void RunLoop::guard(const Callback<>& task) {
    if (!loop().onUncaughtError) return task();
    try {
        task();
    } catch (const std::exception& error) {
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
