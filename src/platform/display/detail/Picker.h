#pragma once

#include "platform/display/DisplayObject.h"

namespace driftkin::display {

/// Finds what lies under a point. Points are in the coordinates of the object that is asked about.
class Picker {
public:
    /// The frontmost object that takes pointer input there, or null.
    static InteractiveObject* target(DisplayObject& root, Point point);
    /// Whether the object or a visible descendant has something drawn there.
    static bool covers(const DisplayObject& object, Point point);

private:
    struct Hit {
        InteractiveObject* target = nullptr;
        bool covered = false;  ///< Without a target, the hit goes to the nearest ancestor that takes input.
    };

    static Hit pick(DisplayObject& object, Point point);
    static std::optional<Point> reach(const DisplayObject& child, Point inParent);
};

}  // namespace driftkin::display
