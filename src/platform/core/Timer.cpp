#include "platform/core/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace driftkin {
namespace {

// Never destroyed, because timers may still be stopped while the program exits.
std::vector<Weak<Timer>>& runningTimers() {
    static auto* timers = new std::vector<Weak<Timer>>;
    return *timers;
}

}  // namespace

Ref<Timer> Timer::after(std::int64_t delayMillis, Callback<> callback) {
    const auto timer = make<Timer>(delayMillis, 1);
    timer->addEventListener(TIMER, std::move(callback));
    timer->m_Self = timer;
    timer->run();
    return timer;
}

void Timer::run() {
    if (m_Running) return;
    m_Running = true;
    m_DueAt = Clock::millis() + m_Delay;
    runningTimers().emplace_back(this);
}

void Timer::stop() {
    m_Running = false;
    std::erase(runningTimers(), this);
    m_Self = nullptr;
}

void Timer::reset() {
    stop();
    m_CurrentCount = 0;
}

void Timer::setDelay(std::int64_t delayMillis) {
    m_Delay = delayMillis;
    m_DueAt = Clock::millis() + m_Delay;
}

void Timer::fireDueTimers() {
    // Freed first, so that a timer dropped during the last frame does not tick once more.
    Object::collect();
    std::erase(runningTimers(), nullptr);
    auto timers = runningTimers();
    std::ranges::stable_sort(timers, {}, [](const Weak<Timer>& timer) { return timer->m_DueAt; });
    const std::int64_t now = Clock::millis();
    for (const auto& timer : timers) {
        if (timer->m_Running && timer->m_DueAt <= now) RunLoop::guard([&] { timer->fire(); });
    }
}

std::optional<std::int64_t> Timer::nextDueTime() {
    std::optional<std::int64_t> first;
    for (const Weak<Timer>& timer : runningTimers()) {
        if (timer && timer->m_Running) first = std::min(first.value_or(timer->m_DueAt), timer->m_DueAt);
    }
    return first;
}

void Timer::fire() {
    // Keeps its rhythm when frames are a little late, but does not catch up on a long pause.
    m_DueAt += m_Delay;
    if (m_DueAt <= Clock::millis()) m_DueAt = Clock::millis() + m_Delay;

    ++m_CurrentCount;
    const bool isLast = m_RepeatCount > 0 && m_CurrentCount >= m_RepeatCount;
    if (isLast) stop();
    dispatchEventWith(TIMER);
    if (isLast) dispatchEventWith(TIMER_COMPLETE);
}

}  // namespace driftkin
