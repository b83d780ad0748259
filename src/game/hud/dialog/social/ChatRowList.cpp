/*
 * Keeps one display row for each shown message id and stacks the rows from top to bottom along a
 * vertical scroll list. Changes to the rows only raise a flag, and the next redraw does the layout
 * in one pass. While a derived list has its pop-up open, it greys rows through the static filter
 * helpers and receives the stage's presses through onStageTouch.
 */
#include "game/hud/dialog/social/ChatRowList.h"

#include "game/Globals.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

namespace driftkin {

// The grey gives all three colour channels the same value, 0.11 times their sum: a pixel of 200,
// 100, 50 becomes 38.5 in each. It goes last in the list, where removeLastFilter expects it.
void ChatRowList::addGreying(display::DisplayObject& row) {
    display::FilterList filters = row.filters();
    filters.emplace_back(s_NotSelectedFilter);
    row.setFilters(std::move(filters));
}

// Takes off whatever filter is last, so each call must answer one addGreying on the same row, or
// the row loses a filter of its own.
void ChatRowList::removeLastFilter(display::DisplayObject& row) {
    display::FilterList filters = row.filters();
    if (filters.empty()) return;
    filters.pop_back();
    row.setFilters(std::move(filters));
}

ChatRowList::ChatRowList(display::DisplayObject& display, const Ref<HudElement>& parent, Layout layout)
    : ScrollCollection(display, parent, kDirectionY), m_Layout(layout) {}

// ---- Rows ----

Ref<display::MovieClip> ChatRowList::rowOf(int messageId) const {
    const auto found = m_ChatScrollItems.find(messageId);
    return found == m_ChatScrollItems.end() ? nullptr : found->second;
}

int ChatRowList::idOfRow(const display::DisplayObject& row) const {
    for (const auto& [id, each] : m_ChatScrollItems)
        if (each.get() == &row) return id;
    return -1;
}

void ChatRowList::removeRow(display::MovieClip& row) {
    if (const auto widget = getChildElementByDisplay(row)) {
        widget->cleanup();
        removeChildElement(*widget);
    }
    removeScrollableObject(row);
}

void ChatRowList::clearRows() {
    // The map is emptied before the first row goes, so rowOf finds no half-removed row during the
    // loop. removeRow is virtual and lets a derived list drop its bindings too.
    for (const auto& [id, row] : std::exchange(m_ChatScrollItems, {})) removeRow(*row);
    m_RowOrder.clear();
}

// ---- Layout ----

void ChatRowList::setNeedsReposition() {
    m_NeedsReposition = true;
    updateDisplay();
}

void ChatRowList::updateDisplayInternal() {
    ScrollCollection::updateDisplayInternal();
    if (m_NeedsReposition) reposition();
}

void ChatRowList::reposition() {
    // Cleared first, so a request raised while the rows are being moved stays pending instead of
    // being wiped at the end.
    m_NeedsReposition = false;
    // The rows start at the scroll position. With position 0, spacing 12 and heights of 40, 60 and
    // 30, they land at 0, 52 and 124.
    double y = toInt(m_ScrollObjectRelativePosition);
    for (const int id : m_RowOrder) {
        const auto row = rowOf(id);
        if (!row) continue;
        row->setPosition(0, y);
        y = toInt(y + row->height() + m_Layout.spacing);
    }
    if (!m_DragObject) return;
    const double window = m_MaskObject ? m_MaskObject->height() : 0;
    // How far the content reaches past the window: content of 500 in a window of 300 gives 200,
    // and content that fits gives 0. At position -260 a list with keepEndInView then calls
    // scrollByValue(-60).
    const double end = std::max(0.0, m_DragObject->height() - window);
    m_FinalObjectPosition = onAxis(end);
    if (m_Layout.keepEndInView && m_ScrollObjectRelativePosition < -end)
        scrollByValue(m_ScrollObjectRelativePosition + end);
    showVisibleChildren();
}

// ---- Presses around an open pop-up ----

void ChatRowList::listenToStage() {
    if (m_ListeningToStage || !Globals::nativeStage) return;
    m_ListeningToStage = true;
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseDown, this, &ChatRowList::onStageTouch,
                                           {.priority = 1, .useCapture = true});
    // A press where nothing lies reaches the stage itself, which hears it only outside the capture.
    Globals::nativeStage->addEventListener(display::MouseEvent::kMouseDown, this, &ChatRowList::onStageTouchAtStage,
                                           {.priority = 1});
}

void ChatRowList::stopListeningToStage() {
    if (!std::exchange(m_ListeningToStage, false) || !Globals::nativeStage) return;
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseDown, this, &ChatRowList::onStageTouch, true);
    Globals::nativeStage->removeEventListener(display::MouseEvent::kMouseDown, this, &ChatRowList::onStageTouchAtStage);
}

void ChatRowList::onStageTouchAtStage(display::MouseEvent& event) {
    // This listener also hears presses that bubble up from children. Those already went through
    // the capture listener, so only a press on the stage itself is passed on.
    if (event.target() == Globals::nativeStage.get()) onStageTouch(event);
}

}  // namespace driftkin
