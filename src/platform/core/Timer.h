#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Callback.h"
#include "platform/core/EventDispatcher.h"

namespace driftkin {

/// Announces `TIMER` at an interval, between frames, at most once in each turn of the run loop. It stops when nothing
/// holds it any more.
class Timer : public EventDispatcher {
public:
    static constexpr char TIMER[] = "timer";
    /// Follows the last tick of a timer that has a repeat count.
    static constexpr char TIMER_COMPLETE[] = "timerComplete";

    /// A repeat count of 0 ticks for ever.
    explicit Timer(std::int64_t delayMillis, int repeatCount = 0) : m_Delay(delayMillis), m_RepeatCount(repeatCount) {}

    /// Calls back once, whether or not the result is kept; stopping the result cancels the call.
    static Ref<Timer> after(std::int64_t delayMillis, Callback<> callback);

    /// Sets the timer going, unless it already is.
    void run();
    void stop();
    /// Stops, and counts ticks from 0 again.
    void reset();

    bool running() const { return m_Running; }
    int currentCount() const { return m_CurrentCount; }
    std::int64_t delay() const { return m_Delay; }
    /// A running timer begins its interval anew.
    void setDelay(std::int64_t delayMillis);

private:
    friend class RunLoop;

    static void fireDueTimers();
    /// On `Clock`, when the first running timer falls due; none while none runs.
    static std::optional<std::int64_t> nextDueTime();
    void fire();

    std::int64_t m_Delay;
    int m_RepeatCount;
    int m_CurrentCount = 0;
    std::int64_t m_DueAt = 0;
    bool m_Running = false;
    /// Keeps a timer made by `after` alive until it stops.
    Ref<Timer> m_Self;
};

}  // namespace driftkin
