#pragma once

namespace driftkin {

/// The stacks of mouse cursors, permanent and temporary, of which the top one is shown.
class CursorManager {
public:
    enum Cursor : int { CUSTOM_HAND = 3 };

    CursorManager() = delete;

    /// Drops that cursor, or the top one for -1, from the temporary stack.
    static void dropTemp(int cursorIndex = -1);
};

}  // namespace driftkin
