/*
 * Owns an ordered list of children and keeps it in step with their raw parent pointers while
 * telling listeners about arrivals and departures. Adding first takes the child from its old
 * parent, then links it and sends the events; removing sends the events first and unlinks
 * afterwards. Listeners run in the middle of these operations and may change the tree, so parents
 * and indices are checked again after events, and loops that send events work on copies of the
 * list.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <stdexcept>

#include "platform/display/Stage.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other references and must not keep a dangling
    // parent.
    for (const Ref<DisplayObject>& child : m_Children) child->m_Parent = nullptr;
}

void DisplayObjectContainer::checkIndex(int index, int count) const {
    if (index < 0 || index >= count) throw std::out_of_range(name() + " has no child index " + std::to_string(index));
}

Ref<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, numChildren());
    return m_Children[index];
}

Ref<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const Ref<DisplayObject>& child : m_Children) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
    for (int i = numChildren() - 1; i >= 0; --i) {
        if (m_Children[i].get() == &child) return i;
    }
    throw std::invalid_argument(child.name() + " is not a child of " + name());
}

bool DisplayObjectContainer::contains(const DisplayObject& object) const {
    const DisplayObject* step = &object;
    while (step && step != this) step = step->m_Parent;
    return step != nullptr;
}

void DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
    addChildAt(child, numChildren());
}

void DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& added, int index) {
    // The argument may be an element of a child list that is about to change.
    const Ref<DisplayObject> child = added;
    // One past the last child is allowed here and appends: with three children, 0 to 3 are valid.
    checkIndex(index, numChildren() + 1);
    // A present child adds no slot, so the append index is lowered: with three children,
    // `addChild` passes 3 and the child moves to 2.
    if (child->m_Parent == this) return setChildIndex(child, std::min(index, numChildren() - 1));
    // `contains` is also true for the container itself, so this refuses both self-insertion and
    // cycles, which would make the walks up the parents endless.
    if (const DisplayObjectContainer* container = child->asContainer(); container && container->contains(*this)) {
        throw std::invalid_argument(child->name() + " cannot be placed inside itself");
    }

    child->removeFromParent();
    if (child->m_Parent) child->m_Parent->detach(*child);  // A listener put it somewhere else.
    // Listeners told of the removal may have shortened this list too, so the index is limited once
    // more.
    m_Children.insert(m_Children.begin() + std::min(index, numChildren()), child);
    child->m_Parent = this;
    child->placementChanged();

    const bool onStage = static_cast<bool>(stage());
    child->dispatchEvent(Event(Event::ADDED, true));
    // A listener to ADDED may already have taken the child away, in which case it is not announced
    // here.
    if (onStage && child->m_Parent == this) announce(*child, Event::ADDED_TO_STAGE);
}

void DisplayObjectContainer::removeChild(const Ref<DisplayObject>& removed) {
    const Ref<DisplayObject> child = removed;
    if (child->m_Parent != this) throw std::invalid_argument(child->name() + " is not a child of " + name());

    // A listener may remove the child again; it is told only once.
    if (!std::exchange(child->m_Leaving, true)) {
        // Sent while the parent is still set, so that the event can bubble and listeners can still
        // reach the stage.
        child->dispatchEvent(Event(Event::REMOVED, true));
        if (stage()) announce(*child, Event::REMOVED_FROM_STAGE);
        child->m_Leaving = false;
    }
    // A listener has already removed the child or moved it elsewhere, so nothing is left to
    // detach.
    if (child->m_Parent != this) return;

    const Ref<Stage> formerStage = stage();
    detach(*child);
    // If the focus lay in the removed subtree, the stage no longer contains it and must let go of
    // it.
    if (formerStage && formerStage->focus() && !formerStage->contains(*formerStage->focus()))
        formerStage->setFocus(nullptr);
}

// Unlinks without events. The caller must hold a reference, since erasing the entry may release
// the last one in the tree.
void DisplayObjectContainer::detach(DisplayObject& child) {
    // The area the child last covered passes to the container, because the child can no longer
    // report it from here.
    m_Vacated = m_Vacated.united(std::exchange(child.m_ShownBounds, Rect{}));
    // Has to come before the parent is cleared, or the former ancestors would not be marked.
    child.placementChanged();
    child.m_Parent = nullptr;
    m_Children.erase(m_Children.begin() + getChildIndex(child));
}

void DisplayObjectContainer::announce(DisplayObject& root, const char* type) {
    root.dispatchEvent(Event(type));
    DisplayObjectContainer* container = root.asContainer();
    if (!container) return;
    // Parents hear the event before their children. The copy keeps the loop valid when listeners
    // edit the list, and children that have left meanwhile are skipped.
    for (const Ref<DisplayObject>& child : std::vector(container->m_Children)) {
        if (child->m_Parent == container) announce(*child, type);
    }
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    Ref<DisplayObject> child = getChildAt(index);
    removeChild(child);
    return child;
}

void DisplayObjectContainer::removeChildren() {
    const std::vector<Ref<DisplayObject>> children = m_Children;
    // Goes from front to back over a snapshot; children that listeners add meanwhile stay.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->m_Parent == this) removeChild(*child);
    }
}

void DisplayObjectContainer::setChildIndex(const Ref<DisplayObject>& moved, int index) {
    const Ref<DisplayObject> child = moved;
    const int present = getChildIndex(*child);
    checkIndex(index, numChildren());
    if (index == present) return;
    m_Children.erase(m_Children.begin() + present);
    // The index counts in the list without the child: moving A to 2 in A, B, C gives B, C, A.
    m_Children.insert(m_Children.begin() + index, child);
    child->placementChanged();
}

std::optional<Rect> DisplayObjectContainer::boundsUnder(const Matrix& transform) const {
    std::optional<Rect> bounds = DisplayObject::boundsUnder(transform);
    for (const Ref<DisplayObject>& child : m_Children) {
        // Measures each child under the full transform instead of transforming one combined box,
        // which would come out too large under rotation.
        const std::optional<Rect> part = child->boundsUnder(child->m_Matrix.then(transform));
        if (part) bounds = bounds ? spanning(*bounds, *part) : *part;
    }
    return bounds;
}

}  // namespace driftkin::display
