#pragma once

#include "game/hud/common/ScrollCollection.h"

namespace driftkin {

/// A vertical list of the arena's screens whose rows each read several values, published before the row is built.
class ArenaScrollList : public ScrollCollection {
public:
    using Bindings = std::vector<std::pair<std::string, Value>>;

    /// The gap between rows, and the margin after the last row.
    static constexpr double kGap = 5;
    static constexpr double kEndMargin = 30;

    ArenaScrollList(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ScrollCollection(display, parent, kDirectionY) {}

    /// Adds a row at `offset` from the start of the list, with its values, and builds its widgets.
    Ref<display::MovieClip> addRow(const std::string& symbol, double offset, const Bindings& bindings);
    /// Gives the row at `index` these values and redraws it, or, when the list has no row there yet, adds a row of
    /// `symbol` after the last one, `gap` below it. Returns the row added, or null when an earlier row took the values.
    Ref<display::MovieClip> setRow(std::size_t index, const std::string& symbol, double gap, const Bindings& bindings);
    /// The widget of a row that `addRow` made.
    template <class T>
    Ref<T> rowWidget(const display::DisplayObject& row) const {
        return getChildElementByDisplay<T>(row);
    }
    /// Cleans up and removes every row with its values, and scrolls back to the start.
    void clearRows();
    /// Cleans up and removes the rows from that position on.
    void removeRowsFrom(std::size_t first);
    /// The position of the row that holds a display object, if any does.
    std::optional<std::size_t> rowOf(const display::DisplayObject& object) const;
    /// Where the next row goes.
    double nextOffset(double gap = kGap) const;
    std::size_t rowCount() const { return m_Rows.size(); }
    const std::vector<Ref<display::MovieClip>>& rows() const { return m_Rows; }

protected:
    void initCompletedInternal() override;
    void cleanupInternal() override;
    /// The list reaches this far past its last row.
    void setFinalObjects() override;

private:
    std::vector<Ref<display::MovieClip>> m_Rows;
    std::vector<std::vector<std::string>> m_RowBindings;
    bool m_Ready = false;
};

}  // namespace driftkin
