#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Tile;

/// The sort bins of one layer of one region: the tiles filed under each cell, by ascending depth.
struct SortGridVO final : Object {
    static constexpr int kStartMinCell = 127;

    /// A new empty bin under the key.
    std::vector<Ref<Tile>>& allocateTileVector(std::uint32_t key);
    /// Null when no bin was made under the key.
    std::vector<Ref<Tile>>* getTileVector(std::uint32_t key);

    /// The distinct tiles of the last smart sort, in order.
    std::vector<Ref<Tile>> m_SortedTiles;
    /// Indexed by the cell's 2D key; a null slot is an empty bin.
    std::vector<std::unique_ptr<std::vector<Ref<Tile>>>> m_SortBins;
    int m_MinCol = kStartMinCell;
    int m_MinRow = kStartMinCell;
    double m_BottomMostY = 0;
};

}  // namespace driftkin
