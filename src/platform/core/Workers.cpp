#include "platform/core/Workers.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace driftkin {
namespace {

/// The main thread and the software renderer need cores too.
constexpr unsigned kMostThreads = 4;

struct Pool {
    std::mutex lock;
    std::condition_variable ready;
    /// Told when a job ends.
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    int threads = 0;
    /// The jobs that threads are running.
    int running = 0;
};

Pool& pool();

// A copy of the process (a fork) has none of the threads. It is made while no job runs, so that every job given before
// it is either done or waits in the copy too, and the copy starts threads of its own for its work.
void holdForACopy() {
    Pool& state = pool();
    std::unique_lock guard(state.lock);
    state.idle.wait(guard, [&] { return state.running == 0; });
    guard.release();
}

void letGoOfTheCopy() {
    pool().lock.unlock();
}

void startAfreshInTheCopy() {
    Pool& state = pool();
    // The threads that waited on these are not in the copy.
    new (&state.lock) std::mutex;
    new (&state.ready) std::condition_variable;
    new (&state.idle) std::condition_variable;
    state.threads = 0;
}

// Never destroyed, and its threads never joined: they may still be waiting for work while the program exits.
Pool& pool() {
    static auto* state = [] {
        auto* made = new Pool;
        ::pthread_atfork(&holdForACopy, &letGoOfTheCopy, &startAfreshInTheCopy);
        return made;
    }();
    return *state;
}

int threadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1U, 1U, kMostThreads));
}

void work() {
    Pool& state = pool();
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock guard(state.lock);
            state.ready.wait(guard, [&] { return !state.jobs.empty(); });
            job = std::move(state.jobs.front());
            state.jobs.pop_front();
            ++state.running;
        }
        job();
        // What the job held goes before it counts as ended.
        job = nullptr;
        {
            const std::lock_guard guard(state.lock);
            --state.running;
        }
        state.idle.notify_all();
    }
}

}  // namespace

void Workers::post(std::function<void()> job) {
    Pool& state = pool();
    std::function<void()> here;
    {
        const std::lock_guard guard(state.lock);
        state.jobs.push_back(std::move(job));
        // The threads start with the first work given to them. A thread counts once it runs; when none can be made,
        // the work is done here rather than left waiting for a thread that never comes.
        if (state.threads < threadCount()) {
            try {
                std::thread(&work).detach();
                ++state.threads;
            } catch (const std::system_error&) {
                if (state.threads == 0) {
                    here = std::move(state.jobs.back());
                    state.jobs.pop_back();
                }
            }
        }
    }
    if (here) {
        here();
        return;
    }
    state.ready.notify_one();
}

}  // namespace driftkin
