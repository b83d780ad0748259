#pragma once

#include "platform/core/Core.h"

namespace driftkin::display {

// Display objects also send these types of `Event`: ADDED and REMOVED (which bubble, the latter while the object still
// has its parent), ADDED_TO_STAGE, REMOVED_FROM_STAGE, ENTER_FRAME (on the stage or not) and, for the user's edits,
// CHANGE.
inline constexpr char kEventFocusIn[] = "focusIn";
inline constexpr char kEventFocusOut[] = "focusOut";

/// Something the pointer did over an object, or over the stage where no object lies.
struct MouseEvent : Event {
    static constexpr char kClick[] = "click";
    static constexpr char kDoubleClick[] = "doubleClick";
    static constexpr char kMouseDown[] = "mouseDown";
    static constexpr char kMouseMove[] = "mouseMove";
    static constexpr char kMouseOut[] = "mouseOut";
    static constexpr char kMouseOver[] = "mouseOver";
    static constexpr char kMouseUp[] = "mouseUp";
    static constexpr char kMouseWheel[] = "mouseWheel";
    static constexpr char kRollOut[] = "rollOut";
    static constexpr char kRollOver[] = "rollOver";

    explicit MouseEvent(const std::string& type, bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable) {}

    double stageX = 0;
    double stageY = 0;
    double localX = 0;  ///< In the target's coordinates.
    double localY = 0;
    bool buttonDown = false;
    bool altKey = false;
    bool ctrlKey = false;
    bool shiftKey = false;
    int delta = 0;  ///< Wheel steps; positive is away from the user.
};

/// A two-finger zoom. The factors are relative to the previous event of the gesture.
struct GestureEvent : Event {
    static constexpr char kZoom[] = "gestureZoom";

    explicit GestureEvent(const std::string& type) : Event(type, true) {}

    double stageX = 0;
    double stageY = 0;
    double scaleX = 1;
    double scaleY = 1;
};

/// Letters and digits have the code of their upper-case ASCII character.
enum KeyCode : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
    kKeyBack = 0x01000016,
};

/// A key pressed or released, sent to the object with the focus or else to the stage.
struct KeyboardEvent : Event {
    static constexpr char kKeyDown[] = "keyDown";
    static constexpr char kKeyUp[] = "keyUp";

    explicit KeyboardEvent(const std::string& type, int code = 0, bool bubbles = true, bool cancelable = true)
        : Event(type, bubbles, cancelable), keyCode(code) {}

    int keyCode;
    int charCode = 0;
    int keyLocation = 0;
    bool ctrlKey = false;
    bool altKey = false;
};

/// Text about to enter an input field (preventing the default refuses it), or the address of a tapped link.
struct TextEvent : Event {
    static constexpr char kTextInput[] = "textInput";
    static constexpr char kLink[] = "link";

    TextEvent(const std::string& type, std::string content) : Event(type, true, true), text(std::move(content)) {}

    std::string text;
};

}  // namespace driftkin::display
