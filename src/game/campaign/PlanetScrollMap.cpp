/*
 * Turns the stage's mouse events into taps, drags, wheel steps and glides for a map that scrolls
 * along one axis. The onMouse handlers unpack an event for onPress, onMove, onRelease or onWheel,
 * and movement goes through the subclass's scrollBy. None of these methods writes
 * m_ScrollObjectRelativePosition, so the subclass has to keep it current for atAnEnd to stop a
 * glide. m_DeltaPosition carries the last drag step from onMove into onGlideFrame, which shrinks
 * it frame by frame.
 */
#include "game/campaign/PlanetScrollMap.h"

#include "game/Globals.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Stage.h"

namespace driftkin {

double PlanetScrollMap::stageWidth() {
    if (Globals::stage) return Globals::stage->stageWidth();
    return Globals::nativeStage ? Globals::nativeStage->stageWidth() : Globals::s_UIStageWidth;
}

double PlanetScrollMap::stageHeight() {
    if (Globals::stage) return Globals::stage->stageHeight();
    return Globals::nativeStage ? Globals::nativeStage->stageHeight() : Globals::s_UIStageHeight;
}

bool PlanetScrollMap::containsWithEdges(const Rect& rect, Point point) {
    return point.x >= rect.x && point.x <= rect.right() && point.y >= rect.y && point.y <= rect.bottom();
}

PlanetScrollMap::~PlanetScrollMap() {
    closeInput();
}

void PlanetScrollMap::closeInput() {
    disable();
    m_InputClosed = true;
}

void PlanetScrollMap::enable() {
    if (m_Enabled || m_InputClosed) return;
    // Set even without a native stage: the map then hears no events, but onPress and the others
    // still work when called directly.
    m_Enabled = true;
    if (!Globals::nativeStage) return;
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseDown, this, &PlanetScrollMap::onMouseDown);
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseMove, this, &PlanetScrollMap::onMouseMove);
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseUp, this, &PlanetScrollMap::onMouseUp);
    // Ahead of the world's zoom, which hears the wheel on the stage as well.
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseWheel, this, &PlanetScrollMap::onMouseWheel,
                                           {.priority = 1});
}

void PlanetScrollMap::disable() {
    if (!m_Enabled) return;
    m_Enabled = false;
    stopGlide();
    // Forgets a press still held, so that after the next enable() moves do nothing until a new
    // press.
    m_MouseDown = false;
    m_Dragging = false;
    if (!Globals::nativeStage) return;
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseDown, this, &PlanetScrollMap::onMouseDown);
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseMove, this, &PlanetScrollMap::onMouseMove);
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseUp, this, &PlanetScrollMap::onMouseUp);
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseWheel, this, &PlanetScrollMap::onMouseWheel);
}

void PlanetScrollMap::onMouseDown(const display::MouseEvent& event) {
    onPress({event.stageX, event.stageY}, TimeManager::getTime());
}

void PlanetScrollMap::onMouseMove(const display::MouseEvent& event) {
    onMove({event.stageX, event.stageY});
}

void PlanetScrollMap::onMouseUp(const display::MouseEvent& event) {
    onRelease({event.stageX, event.stageY}, TimeManager::getTime());
}

void PlanetScrollMap::onMouseWheel(display::MouseEvent& event) {
    if (onWheel({event.stageX, event.stageY}, event.delta)) event.stopImmediatePropagation();
}

// On a desktop the wheel moves the map as a drag would, a notch at a time; a glide under way ends first.
bool PlanetScrollMap::onWheel(Point point, int notches) {
    if (!m_Enabled || notches == 0 || !containsWithEdges(m_ClickAreaRectangle, point)) return false;
    stopGlide();
    // Two notches away from the player ask for -2 * 120 = -240, towards the map's start, before
    // wheelStep adjusts it.
    scrollBy(wheelStep(-notches * kWheelStep));
    return true;
}

void PlanetScrollMap::onPress(Point point, std::int64_t time) {
    if (!m_Enabled) return;
    // A press anywhere on the stage catches a gliding map; only one inside the click area can
    // begin a drag or renew the time for a tap.
    stopGlide();
    if (m_Options.pressClearsStep) m_DeltaPosition = {};
    m_ClickPosition = point;
    if (!containsWithEdges(m_ClickAreaRectangle, point)) return;
    m_MouseDown = true;
    m_PreviousPosition = point;
    m_LastDownEvent = time;
}

void PlanetScrollMap::onMove(Point point) {
    if (!m_Enabled || !m_MouseDown) return;
    if (!m_Dragging) {
        m_DeltaPosition = {point.x - m_ClickPosition.x, point.y - m_ClickPosition.y};
        // After a press at y = 300, a move to 292 is 8 away and waits; a move to 285 is 15 away
        // and starts the drag. m_PreviousPosition is still the press, so the first step is 300 -
        // 285 = 15 and the content catches up with the pointer.
        if (std::abs(m_DeltaPosition.x) <= kMinimumDragDistance && std::abs(m_DeltaPosition.y) <= kMinimumDragDistance)
            return;
        m_Dragging = true;
    }
    // Only the step along the axis scrolls; the other one counted only towards the drag's start.
    if (m_Options.axis == Axis::kVertical)
        m_DeltaPosition.y = m_PreviousPosition.y - point.y;
    else
        m_DeltaPosition.x = m_PreviousPosition.x - point.x;
    m_PreviousPosition = point;
    scrollBy(along(m_DeltaPosition));
}

void PlanetScrollMap::onRelease(Point point, std::int64_t time) {
    if (!m_Enabled) return;
    // A release taps when no drag came between and it follows the last press inside the click area closely enough,
    // whether or not that press is still held.
    const bool held = std::exchange(m_MouseDown, false);
    // A press at 1000 still taps when released at 1250, but not at 1251. Before the first press
    // m_LastDownEvent lies far in the past, so a lone release is no tap.
    const bool tap = !m_Dragging && time <= m_LastDownEvent + kTapMilliseconds;
    if (held) m_Dragging = false;
    if (tap) onTap(point);
    if (held && m_HasFrictionAfterDrag) startGlide();
}

bool PlanetScrollMap::atAnEnd() const {
    // With m_FinalObjectPosition 900 and m_InitialObjectPosition 0, the ends are -900 and 0.
    return m_ScrollObjectRelativePosition <= -m_FinalObjectPosition ||
           m_ScrollObjectRelativePosition >= m_InitialObjectPosition;
}

void PlanetScrollMap::startGlide() {
    if (m_Gliding || !m_Enabled) return;
    m_Gliding = true;
    if (Globals::stage) Globals::stage->addEventListener(Event::ENTER_FRAME, this, &PlanetScrollMap::onGlideFrame);
}

void PlanetScrollMap::stopGlide() {
    if (!m_Gliding) return;
    m_Gliding = false;
    if (Globals::stage) Globals::stage->removeEventListener(Event::ENTER_FRAME, this, &PlanetScrollMap::onGlideFrame);
}

void PlanetScrollMap::onGlideFrame() {
    if (!m_Gliding) return;
    // Scrolls before testing the ends, so a flick that begins at one end can leave it. A last step
    // of 20 shrinks to 19.2, then 18.43, and falls below 1 after 74 frames, about 476 pixels on,
    // unless an end comes first.
    scrollBy(along(m_DeltaPosition));
    m_DeltaPosition = {m_DeltaPosition.x * kFlickFriction, m_DeltaPosition.y * kFlickFriction};
    if (atAnEnd() || std::abs(along(m_DeltaPosition)) < 1) stopGlide();
}

}  // namespace driftkin
