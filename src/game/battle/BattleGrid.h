#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A cell of one side of the grid: `x` is the column and `y` the row.
struct GridPoint {
    int x = 0;
    int y = 0;

    bool operator==(const GridPoint&) const = default;
};

/// The sides, slots and chest options of a battle. A base of `Battle`, so that the rules need no display code.
struct BattleGrid {
    /// Only as the argument of a query.
    static constexpr int kSideAll = 0;
    static constexpr int kSidePlayer = 1;
    static constexpr int kSideEnemy = 2;

    static constexpr int kMaxColumns = 2;
    static constexpr int kMaxRows = 3;
    static constexpr int kMaxSideCount = kMaxColumns * kMaxRows;

    // A slot is a column's offset plus a row.
    static constexpr int kColumnBack = 0;
    static constexpr int kColumnFront = 3;
    static constexpr int kRowTop = 0;
    static constexpr int kRowMiddle = 1;
    static constexpr int kRowBottom = 2;

    static constexpr int kPositionUndefined = -1;
    static constexpr int kPositionTopBack = 0;
    static constexpr int kPositionMidBack = 1;
    static constexpr int kPositionBottomBack = 2;
    static constexpr int kPositionTopFront = 3;
    static constexpr int kPositionMidFront = 4;
    static constexpr int kPositionBottomFront = 5;

    // Chest options: a bit for each row that has a chest, and above them the hits that a chest takes.
    static constexpr std::uint32_t kChestFlagRowTop = 1;
    static constexpr std::uint32_t kChestFlagRowMiddle = 2;
    static constexpr std::uint32_t kChestFlagRowBottom = 4;
    static constexpr std::uint32_t kDefaultChestOptions = 31;
    static constexpr int kMaxChestHits = 3;

    static constexpr int kTicksPerSecond = 30;

    static constexpr bool isSide(int side) { return side == kSidePlayer || side == kSideEnemy; }
    static constexpr bool isPosition(int position) { return position >= 0 && position < kMaxSideCount; }

    static constexpr GridPoint positionToGrid(int position) { return {position / kMaxRows, position % kMaxRows}; }
    static constexpr int gridToPosition(GridPoint point) {
        if (point.x < 0 || point.x >= kMaxColumns || point.y < 0 || point.y >= kMaxRows) return kPositionUndefined;
        return point.x * kMaxRows + point.y;
    }
    /// The slot that lies so many columns and rows from another; undefined off the grid.
    static constexpr int offsetPosition(int position, int columns, int rows) {
        const GridPoint point = positionToGrid(position);
        return gridToPosition({point.x + columns, point.y + rows});
    }

    static constexpr std::uint32_t createChestOptions(std::uint32_t hits, std::uint32_t rowOptions) {
        return hits << kMaxRows | rowOptions;
    }
    static constexpr int chestHits(int options) { return clampTo(options >> kMaxRows, 1, kMaxChestHits); }
    static constexpr bool hasChest(int options, int row) { return (options >> row & 1) != 0; }
    static constexpr int chestCount(int options) {
        return hasChest(options, kRowTop) + hasChest(options, kRowMiddle) + hasChest(options, kRowBottom);
    }
};

}  // namespace driftkin
