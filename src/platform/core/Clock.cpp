#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace driftkin {
namespace {

std::atomic<bool> s_IsVirtual = false;
std::atomic<std::int64_t> s_VirtualMillis = 0;
std::atomic<std::int64_t> s_VirtualEpochAtZero = 0;

template <class SourceClock>
std::int64_t readMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SourceClock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t Clock::millis() {
    static const std::int64_t start = readMillis<std::chrono::steady_clock>();
    return s_IsVirtual ? s_VirtualMillis.load() : readMillis<std::chrono::steady_clock>() - start;
}

std::int64_t Clock::epochMillis() {
    return s_IsVirtual ? s_VirtualEpochAtZero + s_VirtualMillis : readMillis<std::chrono::system_clock>();
}

void Clock::useVirtualTime(std::int64_t epochMillis) {
    s_VirtualEpochAtZero = epochMillis - s_VirtualMillis;
    s_IsVirtual = true;
}

void Clock::useRealTime() {
    s_IsVirtual = false;
}

bool Clock::isVirtual() {
    return s_IsVirtual;
}

void Clock::advance(std::int64_t millis) {
    s_VirtualMillis += millis;
}

}  // namespace driftkin
