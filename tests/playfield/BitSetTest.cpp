/*
 * Exercises an allocator that hands out the lowest free id, with -1 for a full set, and a grid
 * whose tile bins are null until allocated by key.
 */
#include "engine/playfield/BitSet.h"

#include "engine/playfield/SortGridVO.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

TEST(BitSet, HandsOutTheLowestFreeIdUntilFull) {
    BitSet ids(64);
    EXPECT_EQ(ids.allocate(), 0);
    EXPECT_EQ(ids.allocate(), 1);
    ids.setIndex(2);
    EXPECT_EQ(ids.allocate(), 3);
    ids.setIndex(1, false);
    EXPECT_EQ(ids.allocate(), 1);
    // Ids 0 to 3 are taken here, so the loop drains 4 to 63.
    while (ids.allocate() != -1) {
    }
    EXPECT_TRUE(ids.getIndex(63));
    EXPECT_EQ(ids.allocate(), -1);
    // Ids outside the set are never marked.
    ids.setIndex(-1);
    ids.setIndex(64);
    EXPECT_FALSE(ids.getIndex(-1));
    EXPECT_FALSE(ids.getIndex(64));
    ids.reset();
    EXPECT_EQ(ids.allocate(), 0);
}

TEST(BitSet, ASmallSetHoldsOneWord) {
    BitSet ids(5);
    int count = 0;
    while (ids.allocate() != -1) ++count;
    // The size rounds up to a whole 32-bit word, so asking for 5 ids gives 32.
    EXPECT_EQ(count, 32);
}

TEST(SortGridVO, BinsAreMadeOnDemand) {
    SortGridVO grid;
    EXPECT_EQ(grid.getTileVector(1022), nullptr);
    EXPECT_EQ(grid.getTileVector(70000), nullptr);
    grid.allocateTileVector(1022);
    ASSERT_NE(grid.getTileVector(1022), nullptr);
    EXPECT_TRUE(grid.getTileVector(1022)->empty());
    EXPECT_EQ(grid.getTileVector(1021), nullptr);
    // Making a bin leaves the grid's extents at their starting values.
    EXPECT_EQ(grid.m_MinCol, 127);
    EXPECT_EQ(grid.m_BottomMostY, 0);
}

}  // namespace
}  // namespace driftkin
