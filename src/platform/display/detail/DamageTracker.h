#pragma once

#include "platform/display/DisplayObject.h"

namespace driftkin::display {

/// Finds the pixels that changed in a display tree since it was last asked.
class DamageTracker {
public:
    /// Disjoint rectangles of whole pixels inside `screen`. Marks the tree as up to date.
    static std::vector<Rect> collect(DisplayObject& root, const Matrix& toPixels, const Rect& screen);

private:
    void visit(DisplayObject& object, const Matrix& parentToPixels, Rect clip);
    void add(const Rect& area, const Rect& clip);
    static void settle(DisplayObject& object);

    std::vector<Rect> m_Areas;
};

}  // namespace driftkin::display
