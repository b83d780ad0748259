/*
 * Records when input last arrived, and keeps that record going while the world's own pointer
 * listeners are removed. Handling input calls resetLastEventTime, and installNativeStageReset adds
 * capturing listeners that do the same. Installs are counted across callers, so each needs its
 * matching removal.
 */
#include "engine/input/InputManager.h"
#include "game/Globals.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

std::int64_t s_LastEventTime = 0;
int s_NativeStageResetStack = 0;

constexpr std::array kIdleClockTypes = {display::MouseEvent::kClick, display::MouseEvent::kMouseDown,
                                        display::MouseEvent::kMouseUp, display::MouseEvent::kMouseMove};

/// Sees the events bound for widgets and dialogs, while the world's own listeners are blocked.
void onNativeStageInput() {
    InputManager::resetLastEventTime();
}

}  // namespace

std::int64_t InputManager::getLastEventTime() {
    return s_LastEventTime;
}

void InputManager::setLastEventTime(std::int64_t value) {
    s_LastEventTime = value;
}

void InputManager::resetLastEventTime() {
    // This time comes from TimeManager, whereas gestures are timed with Clock, so the two should
    // not be mixed.
    setLastEventTime(TimeManager::getTime());
}

bool InputManager::installNativeStageReset() {
    // Only the step from 0 to 1 adds listeners. After two installs, one removal leaves them in
    // place.
    if (++s_NativeStageResetStack == 1 && Globals::nativeStage) {
        for (const char* type : kIdleClockTypes) {
            Globals::nativeStage->addEventListener(type, &onNativeStageInput, {.useCapture = true});
        }
    }
    return true;
}

bool InputManager::removeNativeStageReset() {
    // Checked before the decrement, so the count never goes negative.
    if (s_NativeStageResetStack <= 0) throw std::logic_error("removeNativeStageReset underflow");
    if (--s_NativeStageResetStack == 0 && Globals::nativeStage) {
        for (const char* type : kIdleClockTypes) {
            Globals::nativeStage->removeEventListener(type, &onNativeStageInput, true);
        }
    }
    return false;
}

}  // namespace driftkin
