/*
 * Decides whether a press on a list becomes a scroll or pulls an item out sideways. The press
 * records its target and starting x, and checkDragging turns the gesture into a side drag once it
 * has gone far enough in the target direction. From then until stopDrag, m_SideDragStarted keeps
 * startDrag from beginning a scroll.
 */
#include "game/hud/common/ScrollCollectionDragable.h"

#include "engine/util/MathUtils.h"

namespace driftkin {
namespace {

// The angles, clockwise from the right, between which a drag on a vertical list counts as leftward.
constexpr double kLeftFromDegrees = 115;
constexpr double kLeftToDegrees = 255;

}  // namespace

ScrollCollectionDragable::ScrollCollectionDragable(display::DisplayObject& display, const Ref<HudElement>& parent,
                                                   DragDir dragDir)
    : ScrollCollection(display, parent,
                       dragDir == kDragDirLeft || dragDir == kDragDirRight ? kDirectionY : kDirectionX),
      m_TargetDragDirection(dragDir) {
    m_DragDir = dragDir;
}

void ScrollCollectionDragable::onMouseDown(display::MouseEvent& event) {
    setDragTarget(refCast<display::DisplayObject>(event.target()));
    m_InitialMouseX = toInt(mousePosition().x);
    ScrollCollection::onMouseDown(event);
}

HudDragable::DragDir ScrollCollectionDragable::posToDir(double x, double y) const {
    if (!isVertical()) return y > 0 ? kDragDirDown : kDragDirUp;
    double degrees = MathUtils::angle(x, y);
    // Brought into 0 to 360 for the comparison: -135 becomes 225 and counts as left. Anything
    // outside the range is right, including straight up or down.
    if (degrees < 0) degrees += 360;
    return degrees > kLeftFromDegrees && degrees < kLeftToDegrees ? kDragDirLeft : kDragDirRight;
}

/// From the press to the latest drag step.
double ScrollCollectionDragable::pulledDistance() const {
    switch (m_TargetDragDirection) {
        case kDragDirLeft: return m_InitialMouseX - m_PreviousPosition.x;
        case kDragDirRight: return m_PreviousPosition.x - m_InitialMouseX;
        case kDragDirUp: return m_ClickPosition.y - m_PreviousPosition.y;
        default: return m_PreviousPosition.y - m_ClickPosition.y;
    }
}

void ScrollCollectionDragable::checkDragging() {
    ScrollCollection::checkDragging();
    if (m_SideDragStarted || !m_MouseDown || m_DragDir != m_TargetDragDirection) return;
    // The distance is positive toward the target side: a left pull from x 300 to 260 gives 40.
    // Twice the minimum drag distance is required.
    if (pulledDistance() >= 2 * kMinimumDragDistance) startSideDrag();
}

void ScrollCollectionDragable::startSideDrag() {
    // Ends a scroll that may have begun before the pull was recognised.
    m_Dragging = false;
    m_SideDragStarted = true;
}

void ScrollCollectionDragable::startDrag() {
    if (!m_SideDragStarted) ScrollCollection::startDrag();
}

void ScrollCollectionDragable::stopDrag() {
    // Cleared first, because a drop may close the dialog, which stops the drag again.
    if (std::exchange(m_SideDragStarted, false)) {
        stopSideDrag();
        // Released only after the drop, since an override of stopSideDrag may still need it.
        m_SideDragTarget = nullptr;
    }
    ScrollCollection::stopDrag();
}

}  // namespace driftkin
