#pragma once

#include "engine/events/CustomEvent.h"

namespace driftkin {

namespace display {
struct MouseEvent;
}

/// Carries a pointer event of the classic display list to the input handlers. It must not outlive that event.
class MouseEvent : public CustomEvent {
public:
    static constexpr char CLICK[] = "click";
    static constexpr char CONTEXT_MENU[] = "contextMenu";
    static constexpr char DOUBLE_CLICK[] = "doubleClick";
    static constexpr char MIDDLE_CLICK[] = "middleClick";
    static constexpr char MIDDLE_MOUSE_DOWN[] = "middleMouseDown";
    static constexpr char MIDDLE_MOUSE_UP[] = "middleMouseUp";
    static constexpr char MOUSE_DOWN[] = "mouseDown";
    static constexpr char MOUSE_MOVE[] = "mouseMove";
    static constexpr char MOUSE_OUT[] = "mouseOut";
    static constexpr char MOUSE_OVER[] = "mouseOver";
    static constexpr char MOUSE_UP[] = "mouseUp";
    static constexpr char MOUSE_WHEEL[] = "mouseWheel";
    static constexpr char RELEASE_OUTSIDE[] = "releaseOutside";
    static constexpr char RIGHT_CLICK[] = "rightClick";
    static constexpr char RIGHT_MOUSE_DOWN[] = "rightMouseDown";
    static constexpr char RIGHT_MOUSE_UP[] = "rightMouseUp";
    static constexpr char ROLL_OUT[] = "rollOut";
    static constexpr char ROLL_OVER[] = "rollOver";

    explicit MouseEvent(display::MouseEvent& nativeEvent);

    /// Writing to it changes what the accessors below give.
    display::MouseEvent& nativeEvent() const;
    double localX() const;
    double localY() const;
    double stageX() const;
    double stageY() const;
    int delta() const;
    bool buttonDown() const;
    bool altKey() const;
    bool ctrlKey() const;
    bool shiftKey() const;

    // Each setter writes through to the wrapped event.
    void setLocalX(double value);
    void setLocalY(double value);
    void setDelta(int value);
    void setButtonDown(bool value);
    void setAltKey(bool value);
    void setCtrlKey(bool value);
    void setShiftKey(bool value);

private:
    display::MouseEvent* m_NativeEvent;
};

/// The pointer event that the input manager hands to its handlers.
class QvMouseEvent final : public MouseEvent {
public:
    using MouseEvent::MouseEvent;
};

}  // namespace driftkin
