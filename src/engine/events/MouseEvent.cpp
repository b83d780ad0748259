/*
 * Wraps a pointer event of the classic display list in the game's own event type. Type and
 * bubbling are taken over at construction, while position, wheel and key state are read from the
 * wrapped event on every call. Getters therefore show later changes to it, and setters change it
 * for its other readers too.
 */
#include "engine/events/MouseEvent.h"

#include "platform/display/Events.h"

namespace driftkin {

// Stores the address, not a copy, so the native event must stay alive as long as this one is used.
// The empty payload leaves the named fields at their defaults.
MouseEvent::MouseEvent(display::MouseEvent& nativeEvent)
    : CustomEvent(nativeEvent.type(), EventPayload{}, nativeEvent.bubbles()), m_NativeEvent(&nativeEvent) {}

display::MouseEvent& MouseEvent::nativeEvent() const {
    return *m_NativeEvent;
}

double MouseEvent::localX() const {
    return m_NativeEvent->localX;
}

double MouseEvent::localY() const {
    return m_NativeEvent->localY;
}

double MouseEvent::stageX() const {
    return m_NativeEvent->stageX;
}

double MouseEvent::stageY() const {
    return m_NativeEvent->stageY;
}

int MouseEvent::delta() const {
    return m_NativeEvent->delta;
}

bool MouseEvent::buttonDown() const {
    return m_NativeEvent->buttonDown;
}

bool MouseEvent::altKey() const {
    return m_NativeEvent->altKey;
}

bool MouseEvent::ctrlKey() const {
    return m_NativeEvent->ctrlKey;
}

bool MouseEvent::shiftKey() const {
    return m_NativeEvent->shiftKey;
}

void MouseEvent::setLocalX(double value) {
    m_NativeEvent->localX = value;
}

void MouseEvent::setLocalY(double value) {
    m_NativeEvent->localY = value;
}

void MouseEvent::setDelta(int value) {
    m_NativeEvent->delta = value;
}

void MouseEvent::setButtonDown(bool value) {
    m_NativeEvent->buttonDown = value;
}

void MouseEvent::setAltKey(bool value) {
    m_NativeEvent->altKey = value;
}

void MouseEvent::setCtrlKey(bool value) {
    m_NativeEvent->ctrlKey = value;
}

void MouseEvent::setShiftKey(bool value) {
    m_NativeEvent->shiftKey = value;
}

}  // namespace driftkin
