#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
struct MouseEvent;
}
namespace scene {
class DisplayObject;
class KeyboardEvent;
}  // namespace scene

class GameObj;

struct TargetListenerOptions {
    int priority = 0;
    /// Runs even when the target lies outside the specific targets.
    bool skipChecks = false;
};

/// Turns pointer, pinch, wheel and key input into taps, drags and long presses for the world's handlers.
class InputManager {
public:
    // Sent to the handlers as `CustomEvent`s.
    static constexpr char DOUBLE_CLICK[] = "double click";
    static constexpr char LONG_PRESS[] = "long press";

    static constexpr int DOUBLE_CLICK_WINDOW = 200;
    static constexpr int DOUBLE_CLICK_DISTANCE = 10;
    static constexpr int kLongPressMs = 875;
    static constexpr double kClickMaxDragLengthAsPercentStageHeight = 0.05;
    static constexpr double kClickMaxMouseDownTimeSeconds = 0.25;
    static constexpr double kClickMinFlickLengthAsPercentStageHeight = 0.005;
    static constexpr double kClickMaxFlickFalloffTimeSeconds = 0.075;

    /// Only `STOP_PROPAGATION` keeps an event from the later handlers.
    enum Status : int { STATUS_ERROR = -1, STATUS_OK = 0, STOP_PROPAGATION = 1, STATUS_UNHANDLED = 2 };
    enum KeyFlag : int { SHIFT_KEY_FLAG = 1, CTRL_KEY_FLAG = 2, ALT_KEY_FLAG = 4 };

    InputManager() = delete;

    static void init();
    static void uninit();

    // Handlers. Higher priorities run first, and the newest first among equals.

    /// The receiver is held weakly, and identifies the handler. Pointer events arrive as `QvMouseEvent`s.
    template <class T>
    static void registerHandler(T* receiver, Status (T::*method)(Event&), const std::string& name, int priority = 0) {
        addHandler(
            *receiver, [method](Object& self, Event& event) { return (static_cast<T&>(self).*method)(event); }, name,
            priority);
    }
    static void removeHandler(const Object* receiver);
    static void processEvent(Event& event);

    // The pointer

    /// The world object under the pointer. During a drag it stays the one under the press.
    static Ref<GameObj> playfieldTarget();
    static void setPlayfieldTarget(const Ref<GameObj>& target, const display::MouseEvent& event);
    static void calcMouseTarget(const display::MouseEvent& event);
    static Ref<scene::DisplayObject> mouseTarget();
    /// A playfield existed when the last pointer event was examined.
    static bool playfieldClicked();
    static bool dragging();
    static Point dragLastDelta();

    // The stages' listeners

    static void onClick(display::MouseEvent& event);
    static void onDown(display::MouseEvent& event);
    static void onUp(display::MouseEvent& event);
    static void onMove(display::MouseEvent& event);
    static void onOver(display::MouseEvent& event);
    static void onOut(display::MouseEvent& event);
    static void onDoubleClick();
    static void onKeyDown(scene::KeyboardEvent& event);
    static void onKeyUp(scene::KeyboardEvent& event);
    /// What the back key and Escape do.
    static void handleAndroidBackButton();
    /// The question whether to leave the game stands, and nothing has answered it yet.
    static bool isQuitQuestionOpen();

    // Blocking

    /// Keeps pointer input from the widgets, but not from the world. Blocks are not counted.
    static void blockAllInput();
    static void unblockAllInput();
    /// Keeps pointer input from the world until every requester has unblocked.
    static void blockAllGpuInput(Object& requester);
    static void unblockAllGpuInput(Object& requester);
    /// Drops every block on the world's input.
    static void resetInput();

    // The idle clock

    static std::int64_t getLastEventTime();
    static void setLastEventTime(std::int64_t value);
    static void resetLastEventTime();
    /// Keeps the idle clock running while the world's input is blocked. Counted; returns true.
    static bool installNativeStageReset();
    /// Returns false, and throws without a matching install.
    static bool removeNativeStageReset();

    // Listeners on objects of the GPU scene. Each is identified by its target, type and receiver.

    template <class T>
    static void addEventListener(const Ref<scene::DisplayObject>& target, const std::string& eventType, T* receiver,
                                 void (T::*method)(Event&), const TargetListenerOptions& options = {}) {
        addTargetListener(
            target, eventType, *receiver,
            [method](Object& self, Event& event) { (static_cast<T&>(self).*method)(event); }, options);
    }
    /// An empty type and a null receiver match any. Throws while the handlers are running.
    static void removeEventListener(const Ref<scene::DisplayObject>& target, const std::string& eventType = "",
                                    const Object* receiver = nullptr);
    static void removeAllListeners(const Ref<scene::DisplayObject>& target, bool recursive = true);
    static bool hasEventListener(const Ref<scene::DisplayObject>& target, const std::string& eventType = "",
                                 const Object* receiver = nullptr);
    /// Skips the listeners that are still due for this event.
    static void stopPropagation(Event& event);

    /// Limits input to these objects and their descendants, in addition to any given before.
    static void setSpecificTargets(const std::vector<Ref<scene::DisplayObject>>& targets);
    static void clearSpecificTargets();
    static bool specificTarget();

private:
    static void addHandler(Object& receiver, Callback<Status(Object&, Event&)> func, const std::string& name,
                           int priority);
    static void addTargetListener(const Ref<scene::DisplayObject>& target, const std::string& eventType,
                                  Object& receiver, Callback<void(Object&, Event&)> func,
                                  const TargetListenerOptions& options);
};

}  // namespace driftkin
