#pragma once

#include <chrono>
#include <string>

#include "platform/core/Callback.h"

namespace driftkin {

/// The work that happens between frames on the main thread: I/O results, posted tasks, timers, and freeing objects.
class RunLoop {
public:
    /// Something that works in the background and hands over its results when asked.
    class Source {
    public:
        virtual ~Source() = default;
        /// Delivers what has finished, without blocking.
        virtual void poll() = 0;
        /// Whether a result is still to come. On virtual time a test waits for it before it moves the clock.
        virtual bool busy() const = 0;
    };

    static void addSource(Source& source);
    static void removeSource(Source& source);

    /// Runs the task in the next turn. Safe on any thread, as long as a task made there captures no `Ref` or `Weak`.
    static void post(Callback<> task);
    /// Must not be called from inside a callback, since it destroys the objects that nothing holds.
    static void turn();
    /// Whether a task is waiting or a source is busy.
    static bool busy();
    /// Waits for the time, turning meanwhile whenever a task waits or a timer falls due, and every millisecond while a
    /// source is busy, so that what falls due between two frames is done when it does rather than at the next one.
    static void waitUntil(std::chrono::steady_clock::time_point time);

    /// Runs the task, and hands any exception, of whatever type, to the uncaught-error handler. Without a handler the
    /// exception goes on.
    static void guard(const Callback<>& task);
    static void setUncaughtErrorHandler(Callback<void(const std::string& message)> handler);
};

}  // namespace driftkin
