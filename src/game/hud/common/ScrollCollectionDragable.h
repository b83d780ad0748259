#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

/// A list from which an item can be pulled out sideways. It scrolls across the direction of the pull.
class ScrollCollectionDragable : public ScrollCollection {
public:
    ScrollCollectionDragable(display::DisplayObject& display, const Ref<HudElement>& parent, DragDir dragDir);

protected:
    /// Gets what a press landed on.
    virtual void setDragTarget(const Ref<display::DisplayObject>& target) { m_SideDragTarget = target; }
    virtual void startSideDrag();
    virtual void stopSideDrag() { fireDropCallback(); }

    void onMouseDown(display::MouseEvent& event) override;
    void startDrag() override;
    void checkDragging() override;
    void stopDrag() override;
    DragDir posToDir(double x, double y) const override;

    Weak<display::DisplayObject> m_SideDragTarget;
    DragDir m_TargetDragDirection;
    int m_InitialMouseX = 0;
    bool m_SideDragStarted = false;

private:
    double pulledDistance() const;
};

}  // namespace driftkin
