/*
 * Turns the change marks on a display tree into a short list of pixel rectangles and clears the
 * marks on the way. `collect` starts `visit` at the root, and `visit` skips subtrees without
 * marks. An object that changed as a whole adds its old and new bounds and leaves its subtree to
 * `settle`; otherwise the walk goes on into the children. `add` keeps the areas apart from each
 * other.
 */
#include "platform/display/detail/DamageTracker.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/Renderer.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

/// Each area costs a walk over the tree, so more than this many are merged into one.
constexpr std::size_t kMostAreas = 8;

Rect touchedPixels(const Rect& area) {
    return wholePixels(grown(area, Renderer::kPixelSlack));
}

}  // namespace

std::vector<Rect> DamageTracker::collect(DisplayObject& root, const Matrix& toPixels, const Rect& screen) {
    DamageTracker tracker;
    tracker.visit(root, toPixels, screen);
    return tracker.m_Areas;
}

void DamageTracker::visit(DisplayObject& object, const Matrix& parentToPixels, Rect clip) {
    if (!object.m_Changed && !object.m_DescendantChanged) return;

    const Rect shown = Renderer::shownBounds(object);
    // A filter spreads a change beyond the child that made it.
    const bool changesWhole = object.m_Changed || !object.m_Filters.empty() || shown.isEmpty();
    if (changesWhole) {
        // `m_ShownBounds` still holds the bounds from the last pass, so the place left behind is
        // covered too; `settle` overwrites it, so it must come last.
        add(parentToPixels.transformRect(object.m_ShownBounds), clip);
        add(parentToPixels.transformRect(shown), clip);
        return settle(object);
    }

    if (object.m_Mask)
        clip = clip.intersection(touchedPixels(parentToPixels.transformRect(shown.united(object.m_ShownBounds))));
    object.m_ShownBounds = shown;
    object.m_DescendantChanged = false;

    // Only `m_DescendantChanged` can have led here, so that mark must be set on nothing but
    // containers.
    DisplayObjectContainer& container = *object.asContainer();
    const Matrix toPixels = object.m_Matrix.then(parentToPixels);
    add(toPixels.transformRect(std::exchange(container.m_Vacated, Rect{})), clip);
    for (const Ref<DisplayObject>& child : container.children()) visit(*child, toPixels, clip);
}

void DamageTracker::settle(DisplayObject& object) {
    object.m_ShownBounds = Renderer::shownBounds(object);
    object.m_Changed = false;
    if (!std::exchange(object.m_DescendantChanged, false)) return;

    DisplayObjectContainer& container = *object.asContainer();
    container.m_Vacated = {};
    for (const Ref<DisplayObject>& child : container.children()) {
        if (child->m_Changed || child->m_DescendantChanged) settle(*child);
    }
}

void DamageTracker::add(const Rect& area, const Rect& clip) {
    if (area.isEmpty()) return;
    Rect merged = touchedPixels(area).intersection(clip);
    if (merged.isEmpty()) return;

    const bool full = m_Areas.size() >= kMostAreas;
    for (std::size_t i = 0; i < m_Areas.size();) {
        if (full || !m_Areas[i].intersection(merged).isEmpty()) {
            // The union may now meet areas already passed, so the search restarts. Once eight
            // areas are held, a ninth folds them all into one.
            merged = spanning(merged, m_Areas[i]);
            m_Areas.erase(m_Areas.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    m_Areas.push_back(merged);
}

}  // namespace driftkin::display
