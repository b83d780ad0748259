#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// Tells a tap from a drag, and moves an object with the pointer. It listens to the whole stage and judges each press
/// by its own rectangle, so a drag goes on beyond the widget.
class HudDragable : public HudElement {
public:
    enum DragDir : int { kDragDirNone = 0, kDragDirUp = 1, kDragDirDown = 2, kDragDirLeft = 3, kDragDirRight = 4 };
    /// Gets the pointer's stage position.
    using PointerCallback = Callback<void(double x, double y)>;

    /// The longest press, in milliseconds, that is a click.
    static constexpr int kMinimumDownTime = 250;
    /// The share of its speed that a flick keeps each frame.
    static constexpr double kFrictionCoefficient = 0.96;

    using HudElement::HudElement;
    void start() override;

    virtual void enable();
    /// Does not end a press that is under way.
    virtual void disable();
    bool isEnabled() const { return m_Enabled; }

    void addDragCallback(PointerCallback callback) { m_DragCallback = std::move(callback); }
    /// Runs at the end of every accepted press, dragged or not.
    void addDropCallback(PointerCallback callback) { m_DropCallback = std::move(callback); }
    /// Carries on a drag that another widget detected.
    void startDragTransfer();

    bool isClickTime() const;
    bool isLargeDrag() const;
    bool isQuickFlick() const { return isClickTime() && isLargeDrag(); }

protected:
    static constexpr double kMinimumDragDistance = 6;

    virtual void initBehaviour();
    virtual void onMouseDown(display::MouseEvent& event);
    virtual void startMouseDown();
    virtual void checkDragging();
    virtual void handleObjectDragging();
    virtual DragDir posToDir(double x, double y) const;
    virtual void startDrag() { m_Dragging = true; }
    virtual void stopDrag();
    /// A release soon after the last accepted press. The event's target is whatever lies under the pointer.
    virtual void onClick(display::MouseEvent& /*event*/) {}
    virtual void removeDragObject();
    virtual void fireDragCallback();
    virtual void fireDropCallback();
    virtual void createClickRectangle();
    void cleanupInternal() override;

    void onMouseMove();
    void onMouseUp(display::MouseEvent& event);
    void handleDragging() { handleObjectDragging(); }
    /// Moves the drag object by minus `delta`.
    void moveObject(Point delta);
    static Point mousePosition();
    static Point& setMousePosition(Point& point) { return point = mousePosition(); }
    /// Along the recorded direction.
    bool movedMinimumDistance(Point distance) const;

    bool m_Enabled = false;
    bool m_MouseDown = false;
    bool m_Dragging = false;
    bool m_HasFrictionAfterDrag = false;
    DragDir m_DragDir = kDragDirNone;
    Point m_ClickPosition;
    /// The start bound and the end bound of a list.
    Point m_InitialObjectPosition;
    Point m_FinalObjectPosition;
    Point m_PreviousPosition;
    /// Before a drag, the travel since the press; during one, the previous position minus the present one.
    Point m_DeltaPosition;
    std::int64_t m_LastDownEvent = 0;
    Ref<display::DisplayObject> m_DragObject;
    /// The root of the widget tree.
    Weak<HudElement> m_ParentDialog;
    PointerCallback m_DragCallback;
    PointerCallback m_DropCallback;
    /// In stage coordinates.
    Rect m_ClickAreaRectangle;

private:
    void onAddedToStage();
    void acceptPress();
};

}  // namespace driftkin
