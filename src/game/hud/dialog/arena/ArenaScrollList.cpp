/*
 * Keeps a scrolling column of rows, each made from a display symbol and fed by values published
 * under the row's own name. `m_Rows` and `m_RowBindings` run in parallel: `addRow` extends both
 * and `removeRowsFrom` shortens both, so an index means the same row in each. `setRow` lets a
 * caller refresh its list in place, and `nextOffset` supplies the position when a row has to be
 * appended.
 */
#include "game/hud/dialog/arena/ArenaScrollList.h"

#include "game/hud/HudManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

Ref<display::MovieClip> ArenaScrollList::addRow(const std::string& symbol, double offset, const Bindings& bindings) {
    const auto row = display::createSymbol(symbol);
    // `nextOffset` subtracts the same relative position, so offsets stay measured from the start
    // of the list.
    const Point position = onAxis(offset + m_ScrollObjectRelativePosition);
    row->setPosition(position.x, position.y);
    std::vector<std::string> names;
    for (const auto& [name, value] : bindings) {
        addVariable(value, name, row->name());
        names.push_back(name);
    }
    m_Rows.push_back(row);
    m_RowBindings.push_back(std::move(names));
    // Before the list has been completed, its own completion builds the rows added meanwhile.
    HudManager::checkDisplay(row, this, m_Ready);
    addScrollableObject(*row);
    return row;
}

Ref<display::MovieClip> ArenaScrollList::setRow(std::size_t index, const std::string& symbol, double gap,
                                                const Bindings& bindings) {
    // The new row goes directly after the last one however large the index is: with two rows,
    // index 5 makes the third row.
    if (index >= m_Rows.size()) return addRow(symbol, nextOffset(gap), bindings);
    const display::MovieClip& row = *m_Rows[index];
    // These names are not recorded in `m_RowBindings`, so a reused row needs the same names it was
    // added with for `removeRowsFrom` to clear them.
    for (const auto& [name, value] : bindings) addVariable(value, name, row.name());
    if (const auto widget = rowWidget<HudElement>(row)) widget->updateDisplay();
    return nullptr;
}

void ArenaScrollList::clearRows() {
    removeRowsFrom(0);
    removeAllScrollableObjects();
    m_ScrollObjectRelativePosition = along(m_InitialObjectPosition);
}

void ArenaScrollList::removeRowsFrom(std::size_t first) {
    // Runs from the back so that `pop_back` drops the row just handled; with three rows and
    // `first` 1 it visits 2, then 1.
    for (std::size_t i = m_Rows.size(); i-- > first;) {
        if (const auto widget = rowWidget<HudElement>(*m_Rows[i])) {
            widget->cleanup();
            removeChildElement(*widget);
        }
        for (const std::string& name : m_RowBindings[i]) removeVariable(name, m_Rows[i]->name());
        removeScrollableObject(*m_Rows[i]);
        m_Rows.pop_back();
        m_RowBindings.pop_back();
    }
}

std::optional<std::size_t> ArenaScrollList::rowOf(const display::DisplayObject& object) const {
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].get() == &object || m_Rows[i]->contains(object)) return i;
    return std::nullopt;
}

double ArenaScrollList::nextOffset(double gap) const {
    if (m_Rows.empty()) return 0;
    const display::MovieClip& last = *m_Rows.back();
    // With a relative position of 20, a last row at 120 that is 50 high and a gap of 5, the result
    // is 155, which `addRow` places at 175.
    const double end = along(Point{last.x(), last.y()}) - m_ScrollObjectRelativePosition +
                       (isVertical() ? last.height() : last.width());
    return end + gap;
}

void ArenaScrollList::initCompletedInternal() {
    m_Ready = true;
    ScrollCollection::initCompletedInternal();
}

void ArenaScrollList::cleanupInternal() {
    clearRows();
    ScrollCollection::cleanupInternal();
}

void ArenaScrollList::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    m_FinalObjectPosition = onAxis(along(m_FinalObjectPosition) + kEndMargin);
}

}  // namespace driftkin
