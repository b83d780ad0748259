#pragma once

#include "game/hud/common/HudDragable.h"

namespace driftkin {

/// A list that follows the pointer along one axis, coasts after a flick, and stops hard at both ends.
///
/// Its symbol holds the items' holder, the touch area and, unless the whole stage is its window, the window.
class ScrollCollection : public HudDragable {
public:
    enum Direction : int { kDirectionX = 0, kDirectionY = 1 };

    /// Sent on the parent widget when the list has come to rest.
    static constexpr char kEventFinishScroll[] = "kEventFinishScroll";
    /// A flick ends below this many pixels a frame.
    static constexpr double kEndFlickTolerance = 2;
    /// The margin that many lists add to their end bound.
    static constexpr double kEndScrollBuffer = 30;
    /// A pointer that has rested this many milliseconds before it lets go, and for a whole frame at least, has no speed
    /// left, and the list does not coast on.
    static constexpr std::int64_t kFlickRestTime = 100;

    static constexpr char kHolderSymbol[] = "MaskParentObjectMC";
    static constexpr char kWindowSymbol[] = "MaskObjectMC";
    static constexpr char kTouchAreaSymbol[] = "ScrollCollectionTargetAreaMC";

    ScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent, Direction direction,
                     bool repeat = false, bool hasFriction = true);

    void enable() override;
    void disable() override;
    /// The window, in stage coordinates.
    Rect getMaskRectangle() const { return m_MaskRectangle.value_or(Rect{}); }
    Ref<display::DisplayObjectContainer> getDragObjectAsContainer() const;
    // For a button in the list, whose presses and clicks do not reach the stage.
    void startDragFromButtonAction();
    void stopDragFromButtonAction() { stopDrag(); }

    bool m_IsInFlickingState = false;
    /// The press under way stopped a flick.
    bool m_FlickInterrupted = false;

protected:
    void initBehaviour() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void createClickRectangle() override;
    void startMouseDown() override;
    void handleObjectDragging() override;
    DragDir posToDir(double x, double y) const override;
    void stopDrag() override;

    /// Adds a symbol at `offset` from the start of the list, publishes `value` for it as `name`, and makes its widgets.
    Ref<display::MovieClip> addItem(const std::string& symbol, double offset, const Value& value,
                                    const std::string& name);
    /// Removes every item with its widgets and bindings, and scrolls back to the start.
    void clearItems();

    void addScrollableObject(display::DisplayObject& item);
    virtual void removeScrollableObject(display::DisplayObject& item);
    void removeAllScrollableObjects();
    bool hasScrollableObject(const display::DisplayObject& item) const;
    /// Hides the items outside the window.
    void showVisibleChildren();
    /// Works out the end bound.
    virtual void setFinalObjects();

    /// A positive step scrolls towards the end.
    void moveScrollObject(Point delta);
    void moveScrollItemsX(double value);
    virtual void moveScrollItemsY(double value);
    void scrollByValue(double value);
    virtual void scrollToObject(display::DisplayObject& item);
    /// At either end.
    bool isScrollCollectionAtEnd() const;
    void resetScrollDelta() { m_DeltaPosition = {}; }

    /// Turns of the mouse wheel over the list, positive when turned away from the player: by default an item's length
    /// each towards the start.
    virtual void scrollByWheel(double notches);
    /// One frame of a flick.
    virtual void flickCollection();
    /// Moves by the velocity and lets friction lower it.
    void coast();
    void startFlick();
    void removeFlickStep();
    void announceFinishScroll();

    /// How many pixels of the stage one unit of the items' own makes along the axis.
    double itemScale() const;
    bool isVertical() const { return m_ScrollDirection == kDirectionY; }
    /// The component on the list's axis.
    double along(Point point) const { return isVertical() ? point.y : point.x; }
    Point onAxis(double value) const { return isVertical() ? Point{0, value} : Point{value, 0}; }

    Direction m_ScrollDirection;
    Ref<display::DisplayObject> m_MaskObject;
    Weak<display::DisplayObjectContainer> m_ClickAreaParent;
    std::optional<Rect> m_MaskRectangle;
    std::vector<Ref<display::DisplayObject>> m_AllScrollObjects;
    /// The size of the item added last.
    Point m_DisplayDimensions;
    /// The pitch of the items; a list that wraps must set it.
    double m_SelectionSpacing = 0;
    /// Falls as the list scrolls towards its end. An item lies at its offset plus this.
    double m_ScrollObjectRelativePosition = 0;
    bool m_InfiniteScrolling;

private:
    void onWheel(display::MouseEvent& event);
    void measureWindow();
    void moveScrollItems(double value);
    double clampedPosition() const;
    void wrapItems(double step);

    bool m_InitCompleted = false;
    /// When a drag last moved the list, by the clock and by the stage's frames.
    std::int64_t m_LastDragStepTime = 0;
    std::int64_t m_LastDragStepFrame = 0;
    /// What `addItem` published: the name, and the item's instance name.
    std::vector<std::pair<std::string, std::string>> m_ItemBindings;
};

}  // namespace driftkin
