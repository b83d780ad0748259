#include "engine/input/InputManager.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

std::int64_t s_LastEventTime = 0;

}  // namespace

std::int64_t InputManager::getLastEventTime() {
    return s_LastEventTime;
}

void InputManager::setLastEventTime(std::int64_t value) {
    s_LastEventTime = value;
}

void InputManager::resetLastEventTime() {
    setLastEventTime(TimeManager::getTime());
}

}  // namespace driftkin
