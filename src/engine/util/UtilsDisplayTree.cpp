/*
 * Searches, empties, hides, moves, scales and lists display trees. Downward walks go through
 * `childrenOf` and upward ones through `liesBelow`; the public methods mostly pick the kind of
 * node and pass the work to a template. The overloads of `asContainer` and `ownDetails` supply
 * what differs between the two trees. No state is kept here between calls: results are either
 * returned or written into the nodes themselves.
 */
#include "engine/objects/GameObj.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Stage.h"

// The two trees have the same shape, so most operations are written once, for either kind of node.

namespace driftkin {

namespace {

using GpuObject = Utils::GpuObject;
using NativeObject = Utils::NativeObject;

constexpr char kIndentStep[] = "   ";

// The two overloads let a template reach the container type that belongs to its kind of node.
Ref<scene::Container> asContainer(const GpuObject& obj) {
    return refCast<scene::Container>(obj);
}

Ref<display::DisplayObjectContainer> asContainer(const NativeObject& obj) {
    return refCast<display::DisplayObjectContainer>(obj);
}

/// A copy, and empty for anything that is not a container.
template <class Node>
std::vector<Node> childrenOf(const Node& obj) {
    const auto container = asContainer(obj);
    return container ? container->children() : std::vector<Node>();
}

// Tests a child before entering it, and enters it before looking at its next sibling. If the first
// child holds a match deep inside and the second child matches too, the deep one is returned. The
// starting node itself is not tested.
template <class Node, class Test>
Node findDescendant(const Node& obj, const Test& test) {
    for (const Node& child : childrenOf(obj)) {
        if (test(*child)) return child;
        if (Node found = findDescendant(child, test)) return found;
    }
    return nullptr;
}

// Climbs from the target towards the root, so the cost depends on the depth and not on the size of
// the tree. A node does not lie below itself.
template <class Node>
bool liesBelow(const Node& target, const Node& ancestor, bool recursive) {
    // Ends the climb once the root's missing parent is reached. It also keeps a null ancestor from
    // matching that missing parent.
    if (!target || !ancestor) return false;
    const Node parent = target->parent();
    return parent == ancestor || (recursive && liesBelow(parent, ancestor, true));
}

template <class Node>
bool removeDirectChild(const Node& obj, const Node& child) {
    // Without this check, a child that sits in another container would be taken out of that one.
    if (!liesBelow(child, obj, false)) return false;
    child->removeFromParent();
    return true;
}

template <class Node>
void removeAllChildren(const Node& obj, int maxRemoves) {
    const auto container = asContainer(obj);
    if (!container) return;

    int steps = 0;
    // Counting down means that a removal does not shift the children still to be visited.
    for (int i = container->numChildren() - 1; i >= 0; --i) {
        // A listener of an earlier removal may have taken more children away.
        if (i < container->numChildren()) container->removeChildAt(i);
        // The check follows the removal, so the child that breaks the limit is already gone: with
        // a limit of 2 and three children, all three are removed and then the exception is thrown.
        // Rounds are counted, even one that found its child already taken away. A limit of 0 skips
        // the counting.
        if (maxRemoves != 0 && ++steps > maxRemoves) {
            throw std::runtime_error(
                fmt::format("Utils.removeChildren: Hit max remove count of {}\n{}", maxRemoves, Log::stackText()));
        }
    }
}

template <class Node>
int countNamedChildren(const Node& obj, const std::string& name) {
    // Counts direct children only, unlike the search by name, which goes through all descendants.
    return Utils::countFilter(childrenOf(obj), [&](const Node& child) { return child->name() == name; });
}

// Hides the direct children and then shows the exceptions, which may lie at any depth. Showing an
// exception does not show its ancestors: if it is a grandchild, the child above it stays hidden
// unless that child is listed too.
template <class Node>
void showOnly(const Node& obj, const std::vector<Node>& exceptions) {
    const auto container = asContainer(obj);
    for (int i = 0; container && i < container->numChildren(); ++i) {
        // Each child goes back to the index it came from, so the stacking order is unchanged, but
        // it does leave the container for a moment. The count is read again in every round, since
        // the list is being altered.
        const Node child = container->removeChildAt(i);
        container->addChildAt(child, i);
        child->setVisible(false);
    }
    for (const Node& exception : exceptions) {
        // Null entries and nodes from elsewhere in the tree are passed over, and keep their
        // visibility.
        if (liesBelow(exception, obj, true)) exception->setVisible(true);
    }
}

template <class Node>
void shiftChildren(const Node& container, double dx, double dy) {
    // The distances are in the container's own units: a `dx` of 10 inside a container scaled by 2
    // shows as 20 outside it. Anything without children is left as it is.
    for (const Node& child : childrenOf(container)) child->setPosition(child->x() + dx, child->y() + dy);
}

/// Scales rather than sizes, which keeps a flip and the proportions of a rotated clip.
template <class Node>
void scaleToFit(const Node& clip, double width, double height) {
    // The smaller ratio makes both sides fit: a clip of 200 by 50 in a box of 100 by 100 gives 0.5
    // and 2, so it becomes 100 by 25. A clip with one side of 0 is scaled by the other side alone,
    // because the infinite ratio loses.
    const double factor = std::fmin(width / clip->width(), height / clip->height());
    // Reached when both sides are 0, for example; the clip then keeps its scale instead of getting
    // an infinite one.
    if (!std::isfinite(factor)) return;
    clip->setScaleX(clip->scaleX() * factor);
    clip->setScaleY(clip->scaleY() * factor);
}

/// The bounds are taken in the container's own coordinates, in which its children move.
template <class Node>
void moveContentToOrigin(const Node& container, const Rect& bounds, bool center) {
    // For bounds at -30, 10 with a size of 60 by 20, the corner moves the children by 30, -10, and
    // the centre, which is 0, 20, moves them by 0, -20.
    const Point anchor = center ? bounds.center() : bounds.topLeft();
    shiftChildren(container, -anchor.x, -anchor.y);
}

std::string ownDetails(const scene::DisplayObject& obj, const TraceChildrenOptions& params) {
    std::string details;
    if (params.filter) details += fmt::format(" filters: {}", obj.filter() ? 1 : 0);
    // The owner is looked up only when one of its two details is wanted. A node without an owner
    // simply lacks them in its line.
    if (const Ref<GameObj> owner = params.luid || params.sortIndex ? GameObj::modelToGameObj(obj) : nullptr) {
        if (params.luid) details += fmt::format(" luid: {}", owner->luid());
        if (params.sortIndex) details += fmt::format(" sortIndex: {}", owner->sortIndex);
    }
    return details;
}

// The luid and sort index options have no effect on this tree, since they come from a `GameObj`
// that only the other overload looks up.
std::string ownDetails(const display::DisplayObject& obj, const TraceChildrenOptions& params) {
    return params.filter ? fmt::format(" filters: {}", obj.filters().size()) : "";
}

template <class Node>
std::string traceChildrenCommon(const Node& obj, const TraceChildrenOptions& params) {
    // Reads the member by its name at run time, so the templates need no such member on either
    // node type.
    const auto member = [&](const char* name) { return Debug::format(" %: %", {name, Value(obj)[name]}); };
    const Point global = obj->localToGlobal({});

    std::string line = fmt::format("{} [{}]", obj->className(), obj->name());
    if (params.visibility) line += fmt::format(" visible: {}", obj->visible());
    if (params.address) line += Debug::format(" address: %", {Utils::address(obj)});
    if (params.loadCallstack) line += member("loadCallstack");
    if (params.cleanupCallstack) line += member("cleanupCallstack");
    if (params.alpha) line += fmt::format(" alpha: {}", obj->alpha());
    if (params.widthHeight) line += fmt::format(" size: {} x {}", obj->width(), obj->height());
    if (params.scale) line += fmt::format(" scale: {}, {}", obj->scaleX(), obj->scaleY());
    if (params.xy) line += fmt::format(" xy: {}, {}", obj->x(), obj->y());
    if (params.globalXy) line += fmt::format(" globalXy: {}, {}", global.x, global.y);
    return line + ownDetails(*obj, params);
}

// Writes a node before its children and indents each level by one more step, so a grandchild of
// the first node stands six spaces further in. Hidden nodes are listed like the others.
template <class Node>
void traceTree(const Node& obj, const std::string& indent, const TraceChildrenOptions& params) {
    if (!obj) return;
    const std::string line = indent + traceChildrenCommon(obj, params);
    if (params.writeLine) {
        params.writeLine(line);
    } else {
        Debug::log(line);
    }
    for (const Node& child : childrenOf(obj)) traceTree(child, indent + kIndentStep, params);
}

}  // namespace

void Utils::safeRemovaleOfDisplayObject(const GpuObject& child) {
    if (child) child->removeFromParent();
}

void Utils::safeRemovaleOfDisplayObject(const NativeObject& child) {
    if (child) child->removeFromParent();
}

bool Utils::removeChild(const GpuObject& obj, const GpuObject& child) {
    return removeDirectChild(obj, child);
}

bool Utils::removeChild(const NativeObject& obj, const NativeObject& child) {
    return removeDirectChild(obj, child);
}

void Utils::removeChildren(const GpuObject& obj, int maxRemoves) {
    removeAllChildren(obj, maxRemoves);
}

void Utils::removeChildren(const NativeObject& obj, int maxRemoves) {
    removeAllChildren(obj, maxRemoves);
}

GpuObject Utils::getChildByName(const GpuObject& obj, const std::string& name) {
    return findDescendant(obj, [&](const auto& child) { return child.name() == name; });
}

NativeObject Utils::getChildByName(const NativeObject& obj, const std::string& name) {
    return findDescendant(obj, [&](const auto& child) { return child.name() == name; });
}

NativeObject Utils::getChildByType(const NativeObject& container, const std::string& symbolName) {
    return findDescendant(container, [&](const auto& child) { return child.linkageName() == symbolName; });
}

// Looks at the target first, then at its descendants, or without `recursive` at its direct
// children only. An empty name finds nothing, even where a node's name is empty.
GpuObject Utils::getChildClipByName(const GpuObject& target, const std::string& name, bool recursive) {
    if (!target || name.empty()) return nullptr;
    if (target->name() == name) return target;
    if (recursive) return getChildByName(target, name);
    const auto container = asContainer(target);
    return container ? container->getChildByName(name) : nullptr;
}

bool Utils::hasChildClip(const GpuObject& target, const GpuObject& child, bool recursive) {
    // Asks from the child's side, so the arguments change places.
    return liesBelow(child, target, recursive);
}

int Utils::childCountByName(const GpuObject& obj, const std::string& name) {
    return countNamedChildren(obj, name);
}

int Utils::childCountByName(const NativeObject& obj, const std::string& name) {
    return countNamedChildren(obj, name);
}

bool Utils::hasParent(const GpuObject& target, const GpuObject& parent, bool recursive) {
    return liesBelow(target, parent, recursive);
}

bool Utils::hasParent(const NativeObject& target, const NativeObject& parent, bool recursive) {
    return liesBelow(target, parent, recursive);
}

bool Utils::equalsOrContains(const GpuObject& a, const GpuObject& b) {
    return a && b && b->isWithin(*a);
}

void Utils::hideChildren(const GpuObject& container) {
    for (const GpuObject& child : childrenOf(container)) {
        // A node without children keeps its visibility, and so does an empty container. Nested
        // containers are hidden one by one, so showing an outer one again does not bring back
        // those inside it.
        if (childrenOf(child).empty()) continue;
        child->setVisible(false);
        hideChildren(child);
    }
}

void Utils::showChildAndParents(const GpuObject& container) {
    // A node is seen only if all its ancestors are visible, hence the climb. It ends below the
    // stage, whose own flag is not touched, and the descendants keep theirs.
    for (GpuObject obj = container; obj && !refCast<scene::Stage>(obj); obj = obj->parent()) obj->setVisible(true);
}

void Utils::hideAllChildrenExcept(const GpuObject& container, const std::vector<GpuObject>& exceptions) {
    showOnly(container, exceptions);
}

void Utils::hideAllChildrenExcept(const NativeObject& container, const std::vector<NativeObject>& exceptions) {
    showOnly(container, exceptions);
}

void Utils::hideComplete(const GpuObject& obj) {
    // This overload of `stop` reaches every movie in the subtree.
    stop(obj);
    if (obj) obj->setVisible(false);
}

void Utils::hideComplete(const NativeObject& obj) {
    // This overload of `stop` halts the clip alone, so clips inside it may go on playing while
    // hidden.
    stop(obj);
    if (obj) obj->setVisible(false);
}

bool Utils::isWithinBoundsOf(const GpuObject& contents, const GpuObject& container) {
    // The boxes are compared in stage coordinates, so an object that is on no stage counts as not
    // contained.
    if (!contents || !container || !contents->stage() || !container->stage()) return false;
    const scene::DisplayObject* stage = container->stage().get();
    // Compares upright boxes, so a rotated object counts with the full box around it.
    return container->getBounds(stage).containsRect(contents->getBounds(stage));
}

Point Utils::stagePos(const GpuObject& obj) {
    // Null gives 0, 0, which cannot be told from an object that stands at the stage's origin.
    return obj ? obj->localToGlobal({}) : Point{};
}

void Utils::moveChildren(const GpuObject& container, double dx, double dy) {
    shiftChildren(container, dx, dy);
}

void Utils::moveChildren(const NativeObject& container, double dx, double dy) {
    shiftChildren(container, dx, dy);
}

GpuObject Utils::uniformScale(double width, double height, UniformScaleOptions options, const GpuObject& clip) {
    if (!clip) return nullptr;
    scaleToFit(clip, width, height);
    // The children move in the clip's own coordinates, so the scale just set does not disturb the
    // result. The `stop` option is not read here.
    if (options.reset && asContainer(clip)) resetRegPoint(clip, options.center);
    return clip;
}

NativeObject Utils::uniformScale(double width, double height, UniformScaleOptions options, const NativeObject& clip) {
    if (!clip) return nullptr;
    // Halts the clips before the size is measured, so that the scale is taken from the frame that
    // stays. The `reset` and `center` options are not read here.
    if (options.stop) stopAll(clip);
    scaleToFit(clip, width, height);
    return clip;
}

void Utils::resetRegPoint(const GpuObject& obj, bool center) {
    if (!obj) return;
    const Rect bounds = obj->getBounds(obj.get());
    // A quad is centred through its pivot instead of through children: one of 40 by 20 gets the
    // pivot 20, 10. Without `center` a quad is left alone.
    if (!refCast<scene::Quad>(obj)) {
        moveContentToOrigin(obj, bounds, center);
    } else if (center) {
        obj->setPivotX(bounds.width / 2);
        obj->setPivotY(bounds.height / 2);
    }
}

void Utils::resetRegPoint(const NativeObject& obj, bool center) {
    // Moves the children and not the object, whose own position stays the same; an object that is
    // no container is unchanged.
    if (obj) moveContentToOrigin(obj, obj->getBounds(obj), center);
}

void Utils::traceChildrenGpu(const GpuObject& obj, const std::string& indent, const TraceChildrenOptions& params) {
    traceTree(obj, indent, params);
}

void Utils::traceChildrenNative(const NativeObject& obj, const std::string& indent,
                                const TraceChildrenOptions& params) {
    traceTree(obj, indent, params);
}

}  // namespace driftkin
