#pragma once

#include <array>

#include "platform/core/Core.h"

namespace driftkin {

class Tile;

/// The sort bins of one layer of one region: the tiles filed under each cell, by ascending depth.
struct SortGridVO final : Object {
    static constexpr int kStartMinCell = 127;

    using Bin = std::vector<Ref<Tile>>;
    /// The keys of a page of bins share all but their lowest eight bits.
    static constexpr int kBinsPerPage = 256;

    /// A new empty bin under the key.
    Bin& allocateTileVector(std::uint32_t key);
    /// Null when no bin was made under the key.
    Bin* getTileVector(std::uint32_t key);
    /// Every bin made, by their keys.
    std::vector<Bin*> bins() const;

    /// The distinct tiles of the last smart sort, in order.
    std::vector<Ref<Tile>> m_SortedTiles;
    /// Bins by the cell's 2D key, in pages made as their first bin is: a region's cells spread over a few of the
    /// 65,536 keys, so most pages are never made. A null slot is an empty bin.
    std::vector<std::unique_ptr<std::array<std::unique_ptr<Bin>, kBinsPerPage>>> m_SortBins;
    int m_MinCol = kStartMinCell;
    int m_MinRow = kStartMinCell;
    double m_BottomMostY = 0;
};

}  // namespace driftkin
