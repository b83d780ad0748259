#include "platform/display/detail/Picker.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/Renderer.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {

InteractiveObject* Picker::target(DisplayObject& root, Point point) {
    return pick(root, point, Purpose::kInput).target;
}

bool Picker::covers(const DisplayObject& object, Point point) {
    return pick(const_cast<DisplayObject&>(object), point, Purpose::kDrawing).covered;
}

Picker::Hit Picker::pick(DisplayObject& object, Point point, Purpose purpose) {
    bool covered = false;
    DisplayObjectContainer* container = object.asContainer();
    // What takes input neither itself nor through its children lies over the others as a picture does on glass: a
    // hit there goes on to what lies beneath, and never to its parent.
    const auto* interactive = dynamic_cast<const InteractiveObject*>(&object);
    if (purpose == Purpose::kInput && interactive && !interactive->mouseEnabled() && container &&
        !container->mouseChildren())
        return {};
    if (container) {
        const auto& children = container->children();
        // Mere art does not shield a control that lies beneath it.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const std::optional<Point> local = reach(**child, point);
            if (!local) continue;
            const Hit hit = pick(**child, *local, purpose);
            if (hit.target && container->mouseChildren()) return hit;
            covered = covered || hit.covered;
        }
    }
    if (!covered && !object.ownContentContains(point)) return {};

    auto* target = dynamic_cast<InteractiveObject*>(&object);
    return {target && target->mouseEnabled() ? target : nullptr, true};
}

/// The point in a child's coordinates, unless the child cannot show there.
std::optional<Point> Picker::reach(const DisplayObject& child, Point inParent) {
    if (!Renderer::shownBounds(child).contains(inParent)) return std::nullopt;
    const std::optional<Matrix> toChild = inverse(child.matrix());
    if (!toChild) return std::nullopt;

    const Point local = toChild->transformPoint(inParent);
    if (child.m_Mask) {
        const std::optional<Matrix> toMask = inverse(Renderer::maskMatrix(child));
        if (!toMask || !covers(*child.m_Mask, toMask->transformPoint(local))) return std::nullopt;
    }
    return local;
}

}  // namespace driftkin::display
