/*
 * Keeps an ordered list of children, each with a raw pointer back to its container, and announces
 * their coming and going. Listeners run in the middle of these operations and may change the tree,
 * so the code holds references or copies and looks at `m_Parent` again after dispatching. Painting
 * walks the list from the back to the front and hit testing the other way. A flattened container
 * replays one recorded draw list instead of painting its children.
 */
#include "platform/scene/Container.h"

#include "platform/scene/Stage.h"
#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {
namespace {

// `count` is exclusive; callers that insert pass one more than the number of children, so that the
// end is allowed.
void checkIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("Invalid child index " + std::to_string(index));
}

// Gathers the whole subtree before any listener runs, parents ahead of children. The references
// keep the objects alive if a listener drops them.
void collectListeners(DisplayObject& object, const std::string& type, std::vector<Ref<DisplayObject>>& found) {
    if (object.hasEventListener(type)) found.emplace_back(&object);
    if (const auto* container = dynamic_cast<Container*>(&object)) {
        for (const auto& child : container->children()) collectListeners(*child, type, found);
    }
}

/// Unlike a union of areas, this lets a rectangle without size count.
Rect cover(const Rect& a, const Rect& b) {
    // A point at 0 and a box from 10 to 15 give a box from 0 to 15.
    const double left = std::min(a.x, b.x);
    const double top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

}  // namespace

Container::Container() = default;

Container::~Container() {
    // Children can outlive the container through other references and must not keep a dangling
    // parent.
    for (const auto& child : m_Children) child->m_Parent = nullptr;
}

void Container::broadcast(DisplayObject& root, const char* type) {
    std::vector<Ref<DisplayObject>> listeners;
    collectListeners(root, type, listeners);
    for (const auto& listener : listeners) {
        // An earlier listener may have taken this one off the stage.
        if (listener->stage()) listener->dispatchEvent(Event(type));
    }
}

void Container::addChild(const Ref<DisplayObject>& child) {
    addChildAt(child, numChildren());
}

void Container::addChildAt(const Ref<DisplayObject>& child, int index) {
    // `child` may refer to an element of a list that is about to change.
    DisplayObject& object = *child;
    // Both checks come before the child leaves its old parent, so a refused call changes nothing.
    checkIndex(index, numChildren() + 1);
    if (isWithin(object)) throw std::invalid_argument("An object cannot be added to itself or to its descendants");
    while (object.m_Parent && object.m_Parent != this) object.removeFromParent();
    // A parent that is left after the loop can only be this container, so the call becomes a mere
    // move.
    if (object.m_Parent) return setChildIndex(&object, index);

    // Removal listeners may have shortened this list since the index was checked, hence the clamp.
    m_Children.emplace(m_Children.begin() + std::min(index, numChildren()), &object);
    object.m_Parent = this;
    object.dispatchEvent(Event(Event::ADDED, true));
    // A listener for the first event may already have moved the child elsewhere.
    if (object.m_Parent == this && stage()) broadcast(object, Event::ADDED_TO_STAGE);
}

void Container::removeChild(const Ref<DisplayObject>& child, bool dispose) {
    if (const int index = getChildIndex(child); index >= 0) removeChildAt(index, dispose);
}

Ref<DisplayObject> Container::removeChildAt(int index, bool dispose) {
    Ref<DisplayObject> child = getChildAt(index);
    // A child found here is already being announced further up the call stack. The nested call
    // skips the events and detaches it at once; the outer call then sees the changed parent and
    // leaves the list alone.
    if (std::ranges::find(m_Leaving, child.get()) == m_Leaving.end()) {
        m_Leaving.push_back(child.get());
        try {
            child->dispatchEvent(Event(Event::REMOVED, true));
            if (child->m_Parent == this && stage()) broadcast(*child, Event::REMOVED_FROM_STAGE);
        } catch (...) {
            // Nested calls push and pop in pairs, so the last entry is this call's own. After an
            // exception the child is still in place and can be removed again.
            m_Leaving.pop_back();
            throw;
        }
        m_Leaving.pop_back();
    }
    if (child->m_Parent == this) {
        // Listeners may have reordered the list, so the index is looked up afresh.
        m_Children.erase(m_Children.begin() + getChildIndex(child));
        child->m_Parent = nullptr;
    }
    if (dispose) child->dispose();
    return child;
}

void Container::removeChildren(bool dispose) {
    // Removal edits the list, so the loop runs over a copy; children that a listener has already
    // taken away are passed over.
    for (const auto& child : std::vector(m_Children)) removeChild(child, dispose);
}

Ref<DisplayObject> Container::getChildAt(int index) const {
    checkIndex(index, numChildren());
    return m_Children[index];
}

Ref<DisplayObject> Container::getChildByName(const std::string& name) const {
    for (const auto& child : m_Children) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int Container::getChildIndex(const Ref<DisplayObject>& child) const {
    // The list and `m_Parent` agree, so once this test passes the search finds the child.
    if (!child || child->m_Parent != this) return -1;
    return static_cast<int>(std::ranges::find(m_Children, child) - m_Children.begin());
}

void Container::setChildIndex(const Ref<DisplayObject>& child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) throw std::invalid_argument("The object is not a child of this container");
    // An index equal to the count is accepted and means the last place: 3 becomes 2 among three
    // children.
    checkIndex(index, numChildren() + 1);
    const auto source = m_Children.begin() + from;
    const auto target = m_Children.begin() + std::min(index, numChildren() - 1);
    if (source < target) {
        // Moving A to index 2 in A B C D rotates the first three and gives B C A D.
        std::rotate(source, source + 1, target + 1);
    } else {
        std::rotate(target, source, source + 1);
    }
}

void Container::swapChildrenAt(int first, int second) {
    checkIndex(first, numChildren());
    checkIndex(second, numChildren());
    std::swap(m_Children[first], m_Children[second]);
}

bool Container::contains(const Ref<DisplayObject>& object) const {
    return object && object->isWithin(*this);
}

void Container::flatten() {
    m_Flattened = true;
    // Dropping the recording makes the next paint record anew, even if the container was flattened
    // before.
    m_FlatPicture.reset();
}

void Container::unflatten() {
    m_Flattened = false;
    m_FlatPicture.reset();
}

void Container::dispose() {
    for (const auto& child : std::vector(m_Children)) child->dispose();
    unflatten();
    DisplayObject::dispose();
}

Rect Container::getBounds(const DisplayObject* targetSpace) const {
    if (!targetSpace) targetSpace = this;
    // The empty rectangle still goes through the transform, so it lands where this container's
    // origin lies in the target space.
    if (m_Children.empty()) return transformBounds({}, targetSpace);
    Rect all = m_Children.front()->getBounds(targetSpace);
    for (std::size_t i = 1; i < m_Children.size(); ++i) all = cover(all, m_Children[i]->getBounds(targetSpace));
    return all;
}

Ref<DisplayObject> Container::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !takesTouches()) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject& child = *m_Children[i];
        // A zero scale leaves the matrix without an inverse.
        if (child.m_ScaleX == 0 || child.m_ScaleY == 0) continue;
        const Point point = child.transformationMatrix().inverted().transformPoint(localPoint);
        if (auto hit = child.hitTest(point, forTouch)) return hit;
    }
    // The container has no area of its own, so a miss on the children is a miss.
    return nullptr;
}

void Container::paintContent(Painter& painter, const Matrix& matrix, double alpha) {
    if (!m_Flattened) return paintChildren(painter, matrix, alpha);
    if (!m_FlatPicture) {
        m_FlatPicture = std::make_unique<DrawList>();
        Painter recorder(*m_FlatPicture);
        // Recorded with no placement and full alpha, so the same list can be replayed under
        // whatever matrix and alpha the container has later.
        paintChildren(recorder, {}, 1);
    }
    painter.addList(*m_FlatPicture, matrix, alpha);
}

void Container::paintChildren(Painter& painter, const Matrix& matrix, double alpha) {
    for (const auto& entry : m_Children) {
        DisplayObject& child = *entry;
        if (!child.hasVisibleArea()) continue;
        // The child's own matrix applies first, then the container's. Alphas multiply: 0.5 inside
        // 0.5 gives 0.25.
        child.paint(painter, child.transformationMatrix().then(matrix), alpha * child.m_Alpha);
    }
}

}  // namespace driftkin::scene
