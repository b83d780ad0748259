/*
 * Searches a display tree from front to back for what lies under a point. `pick` carries the point
 * down through `reach`, which maps it into each child's coordinates or rules the child out, and
 * passes hits back up until an object that takes input claims them.
 */
#include "platform/display/detail/Picker.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/Renderer.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {

InteractiveObject* Picker::target(DisplayObject& root, Point point) {
    return pick(root, point).target;
}

bool Picker::covers(const DisplayObject& object, Point point) {
    return pick(const_cast<DisplayObject&>(object), point).covered;
}

Picker::Hit Picker::pick(DisplayObject& object, Point point) {
    bool covered = false;
    if (DisplayObjectContainer* container = object.asContainer()) {
        const auto& children = container->children();
        // Mere art does not shield a control that lies beneath it.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const std::optional<Point> local = reach(**child, point);
            if (!local) continue;
            const Hit hit = pick(**child, *local);
            // When the container keeps input from its children, the child's target is dropped but
            // its coverage counts, so the container itself can become the target below.
            if (hit.target && container->mouseChildren()) return hit;
            covered = covered || hit.covered;
        }
    }
    if (!covered && !object.ownContentContains(point)) return {};

    auto* interactive = dynamic_cast<InteractiveObject*>(&object);
    return {interactive && interactive->mouseEnabled() ? interactive : nullptr, true};
}

/// The point in a child's coordinates, unless the child cannot show there.
std::optional<Point> Picker::reach(const DisplayObject& child, Point inParent) {
    if (!Renderer::shownBounds(child).contains(inParent)) return std::nullopt;
    const std::optional<Matrix> toChild = inverse(child.matrix());
    if (!toChild) return std::nullopt;

    const Point local = toChild->transformPoint(inParent);
    // The mask works in its own coordinates, so the point goes back through the inverse of
    // `maskMatrix`; a mask that cannot be inverted hides the child.
    if (child.m_Mask) {
        const std::optional<Matrix> toMask = inverse(Renderer::maskMatrix(child));
        if (!toMask || !covers(*child.m_Mask, toMask->transformPoint(local))) return std::nullopt;
    }
    return local;
}

}  // namespace driftkin::display
