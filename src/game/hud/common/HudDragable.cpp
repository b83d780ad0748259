/*
 * Turns the stage's mouse events into clicks, drags and drops for one widget. A press inside the
 * click rectangle is accepted and timed; pointer moves then turn it into a drag once it has
 * travelled far enough, and the release reports a click, a drop or both. m_MouseDown and
 * m_Dragging carry this state between the handlers. Subclasses change single steps through the
 * virtual methods, so the order in which the handlers call them matters.
 */
#include "game/hud/common/HudDragable.h"

#include "game/Globals.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Stage.h"

namespace driftkin {

using display::MouseEvent;

void HudDragable::start() {
    HudElement::start();
    m_DragObject = m_Display;
    initBehaviour();
    enable();
}

void HudDragable::initBehaviour() {
    addEventListener(Event::ADDED_TO_STAGE, this, &HudDragable::onAddedToStage);
    m_InitialObjectPosition = m_FinalObjectPosition = m_DeltaPosition = {};
    m_MouseDown = m_Dragging = false;
    // Climbs to the topmost ancestor: each pass overwrites the field, so the last one, the root,
    // remains.
    for (Ref<HudElement> ancestor = m_Parent; ancestor; ancestor = ancestor->m_Parent) m_ParentDialog = ancestor;
}

void HudDragable::cleanupInternal() {
    disable();
    m_ClickAreaRectangle = {};
    m_DropCallback = nullptr;
    m_DragObject = nullptr;
    removeDragObject();
    removeEventListener(Event::ADDED_TO_STAGE, this, &HudDragable::onAddedToStage);
    HudElement::cleanupInternal();
}

void HudDragable::onAddedToStage() {
    // Needed once only: it measures again when the widget reaches the stage, as the bounds taken
    // by enable may predate that.
    removeEventListener(Event::ADDED_TO_STAGE, this, &HudDragable::onAddedToStage);
    createClickRectangle();
}

void HudDragable::createClickRectangle() {
    m_ClickAreaRectangle = m_Display->getBounds(nullptr);
}

void HudDragable::enable() {
    // The exchange makes repeated calls harmless, so each stage listener is added once and disable
    // has exactly one set to remove.
    if (std::exchange(m_Enabled, true)) return;
    createClickRectangle();
    Globals::nativeStage->addEventListener(MouseEvent::kMouseDown, this, &HudDragable::onMouseDown);
    Globals::nativeStage->addEventListener(MouseEvent::kMouseMove, this, &HudDragable::onMouseMove);
    Globals::nativeStage->addEventListener(MouseEvent::kMouseUp, this, &HudDragable::onMouseUp);
}

void HudDragable::disable() {
    if (!std::exchange(m_Enabled, false)) return;
    Globals::nativeStage->removeEventListener(MouseEvent::kMouseDown, this, &HudDragable::onMouseDown);
    Globals::nativeStage->removeEventListener(MouseEvent::kMouseMove, this, &HudDragable::onMouseMove);
    Globals::nativeStage->removeEventListener(MouseEvent::kMouseUp, this, &HudDragable::onMouseUp);
}

// ---- Pressing ----

Point HudDragable::mousePosition() {
    return Globals::nativeStage->pointerPosition();
}

void HudDragable::onMouseDown(MouseEvent&) {
    startMouseDown();
}

void HudDragable::startMouseDown() {
    // A dialog that is not active takes no presses. A root of another type, or none, does not
    // block them.
    if (const auto dialog = refCast<Dialog>(m_ParentDialog); dialog && !dialog->isActive()) return;
    if (m_ClickAreaRectangle.contains(setMousePosition(m_ClickPosition))) acceptPress();
}

void HudDragable::acceptPress() {
    m_LastDownEvent = TimeManager::getTime();
    m_MouseDown = true;
    // The last step of an earlier drag must not make this press look like one.
    m_DeltaPosition = {};
    // The first drag step is measured from here, so the object also covers the distance travelled
    // before the drag was recognised.
    setMousePosition(m_PreviousPosition);
}

void HudDragable::startDragTransfer() {
    acceptPress();
    startDrag();
}

bool HudDragable::isClickTime() const {
    return TimeManager::getTime() - m_LastDownEvent <= kMinimumDownTime;
}

// ---- Dragging ----

void HudDragable::onMouseMove() {
    // Checking comes first, so the very move that starts a drag already moves the object.
    checkDragging();
    handleDragging();
}

void HudDragable::checkDragging() {
    if (!m_MouseDown || m_Dragging) return;
    // With a press at (100, 100) and the pointer at (104, 107), the travel is (4, 7). The larger
    // part, 7, reaches the minimum of 6, so a drag starts, and its direction is down.
    m_DeltaPosition = mousePosition() - m_ClickPosition;
    if (!isLargeDrag()) return;
    m_DragDir = posToDir(m_DeltaPosition.x, m_DeltaPosition.y);
    startDrag();
}

bool HudDragable::isLargeDrag() const {
    // During a drag m_DeltaPosition holds only the last step, which may be tiny, so the flag must
    // answer first.
    return m_Dragging || std::max(std::abs(m_DeltaPosition.x), std::abs(m_DeltaPosition.y)) >= kMinimumDragDistance;
}

bool HudDragable::movedMinimumDistance(Point distance) const {
    if (m_DragDir == kDragDirNone) return false;
    const bool sideways = m_DragDir == kDragDirLeft || m_DragDir == kDragDirRight;
    // Only the axis of the recorded direction counts: after a drag to the left, a distance of (-3,
    // 40) is judged by 3 and falls short.
    return std::abs(sideways ? distance.x : distance.y) >= kMinimumDragDistance;
}

HudDragable::DragDir HudDragable::posToDir(double x, double y) const {
    // A tie counts as vertical: (5, 5) is down.
    if (std::abs(x) > std::abs(y)) return x > 0 ? kDragDirRight : kDragDirLeft;
    return y > 0 ? kDragDirDown : kDragDirUp;
}

void HudDragable::handleObjectDragging() {
    if (!m_Dragging) return;
    if (m_DragObject && m_DragObject->parent()) {
        // Previous minus present, the reverse of the sign in checkDragging; moveObject subtracts
        // it. From (100, 100) to (104, 107) gives (-4, -7), which moves the object by (+4, +7).
        m_DeltaPosition = m_PreviousPosition - mousePosition();
        moveObject(m_DeltaPosition);
        setMousePosition(m_PreviousPosition);
    }
    fireDragCallback();
}

void HudDragable::moveObject(Point delta) {
    if (!m_DragObject || !m_DragObject->parent()) return;
    m_DragObject->setPosition(m_DragObject->x() - delta.x, m_DragObject->y() - delta.y);
}

void HudDragable::fireDragCallback() {
    if (const auto callback = m_DragCallback) callback(mousePosition().x, mousePosition().y);
}

// ---- Releasing ----

void HudDragable::onMouseUp(MouseEvent& event) {
    // Must come before stopDrag, which clears m_Dragging; otherwise a quick drag would pass for a
    // click.
    if (!m_Dragging && isClickTime()) onClick(event);
    stopDrag();
}

void HudDragable::stopDrag() {
    if (!m_MouseDown) return;
    m_MouseDown = m_Dragging = false;
    // The callback runs before the object is detached, so it can still read where the object was
    // dropped.
    fireDropCallback();
    removeDragObject();
}

void HudDragable::fireDropCallback() {
    if (const auto callback = m_DropCallback) callback(mousePosition().x, mousePosition().y);
}

void HudDragable::removeDragObject() {
    if (const auto object = std::exchange(m_DragObject, nullptr)) object->removeFromParent();
}

}  // namespace driftkin
