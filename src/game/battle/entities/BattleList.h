#pragma once

#include "game/battle/BattleGrid.h"

namespace driftkin {

/// Some of what stands on the grid, listed without allocating. The pointers are good to the end of the frame.
template <class T>
class BattleList {
public:
    /// Every slot and every chest of both sides.
    static constexpr int kCapacity = 2 * (BattleGrid::kMaxSideCount + BattleGrid::kMaxRows);

    /// Passes over null.
    void add(T* entry) {
        if (!entry) return;
        if (m_Size == kCapacity) throw std::length_error("more entities than the battle grid holds");
        m_Entries[m_Size++] = entry;
    }
    /// Removes an entry and keeps the order of the rest.
    T& take(int index) {
        T& taken = (*this)[index];
        std::copy(m_Entries + index + 1, m_Entries + m_Size, m_Entries + index);
        --m_Size;
        return taken;
    }

    int size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](int index) const {
        if (index < 0 || index >= m_Size) throw std::out_of_range("no such entry in a battle list");
        return *m_Entries[index];
    }
    T* const* begin() const { return m_Entries; }
    T* const* end() const { return m_Entries + m_Size; }

private:
    T* m_Entries[kCapacity] = {};
    int m_Size = 0;
};

}  // namespace driftkin
