#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace scene {
class Container;
class DisplayObject;
}  // namespace scene

/// Chooses what the pointer looks like: the system cursor by name, or custom cursor art from two stacks.
/// The custom cursors stay off, since nothing marks the manager as initialised; only the system cursor works.
class CursorManager {
public:
    static constexpr char SYSTEM_AUTO[] = "auto";
    static constexpr char SYSTEM_ARROW[] = "arrow";
    static constexpr char SYSTEM_BUTTON[] = "button";
    static constexpr char SYSTEM_HAND[] = "hand";
    static constexpr char SYSTEM_IBEAM[] = "ibeam";

    enum CustomCursor : int {
        CUSTOM_DEFAULT = 0,
        CUSTOM_MOVE_OLD = 1,
        CUSTOM_HARVEST = 2,
        CUSTOM_HAND = 3,
        CUSTOM_AXE = 4,
        CUSTOM_HAMMER = 5,
        CUSTOM_SHOVEL = 6,
        CUSTOM_MOVE = 7,
        CUSTOM_ROTATE = 8,
        CUSTOM_STORE = 9,
        CUSTOM_SELL = 10,
        CUSTOM_BOMB = 11,
    };

    /// Pixels between the pointer and a custom cursor, on both axes.
    static constexpr int MOUSE_CURSOR_DISTANCE = 0;

    CursorManager() = delete;

    /// Leaves the custom cursors off.
    static void init(const Ref<scene::Container>& container, const Ref<scene::Container>& specialContainer);
    static bool inited();

    static void useCursor(const std::string& cursorType);
    static void resetCursor();

    // Custom cursors. A cursor is on a stack at most once; the temporary stack overrides the permanent one.

    static void setPerm(int cursorIndex);
    static void setTemp(int cursorIndex);
    /// A negative index drops the top one.
    static void dropPerm(int cursorIndex = -1);
    static void dropTemp(int cursorIndex = -1);
    static void wipePerm();
    static void wipeTemp();
    static void wipeAll();

    // Objects that travel with the pointer

    static void attachObject(const Ref<scene::DisplayObject>& object, bool below = false);
    static void detachObject(const Ref<scene::DisplayObject>& object);
    static void detachAll();

    // Following the pointer, while the custom cursors are active. Nothing installs these as listeners.

    static void onPointerMove(Point stagePosition);
    static void onPointerLeave();

    /// Makes the custom cursors active with this art, one entry per `CustomCursor`; for tests and tools only.
    static void activateForTesting(const Ref<scene::Container>& container,
                                   const Ref<scene::Container>& specialContainer,
                                   const std::vector<Ref<scene::DisplayObject>>& cursors);
    /// The active custom cursor, or null.
    static Ref<scene::DisplayObject> activeCursor();
    static std::vector<int> permCursors();
    static std::vector<int> tempCursors();
};

}  // namespace driftkin
