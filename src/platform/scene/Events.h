#pragma once

#include "platform/core/Core.h"

namespace driftkin::scene {

class DisplayObject;

/// An animatable sends this to leave every juggler that holds it.
inline constexpr char kEventRemoveFromJuggler[] = "removeFromJuggler";

enum class TouchPhase { kHover, kBegan, kMoved, kStationary, kEnded };

/// One finger on the stage. The mouse is the finger with id 0.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::kHover;
    Point position;
    Point previousPosition;
    /// What lay under the finger when it went down.
    Ref<DisplayObject> target;

    Point getLocation(const DisplayObject& space) const;
    Point getPreviousLocation(const DisplayObject& space) const;
    bool isTouching(const DisplayObject& object) const;
};

/// A finger changed. The event bubbles from that finger's target and lists every finger on the stage.
class TouchEvent : public Event {
public:
    static constexpr char kTouch[] = "touch";

    explicit TouchEvent(std::vector<Touch> touches) : Event(kTouch, true), m_Touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return m_Touches; }
    /// The first touch on the object or one of its descendants, in the given phase if there is one.
    std::optional<Touch> getTouch(const DisplayObject& object, std::optional<TouchPhase> phase = {}) const;

private:
    std::vector<Touch> m_Touches;
};

/// A key and the modifiers held with it.
struct Key {
    /// The same codes as on the classic display list.
    int keyCode = 0;
    int charCode = 0;
    int keyLocation = 0;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
};

/// A key event of the stage or of the application.
class KeyboardEvent : public Event {
public:
    static constexpr char kKeyDown[] = "keyDown";
    static constexpr char kKeyUp[] = "keyUp";

    KeyboardEvent(const std::string& type, const Key& key) : Event(type, false, true), key(key) {}

    Key key;
};

}  // namespace driftkin::scene
