/*
 * Checks how a playfield finds its tiles, by cell, kind, height, layer, region and range, how it
 * searches for a free position, and how its static helpers clamp and compare positions. Adding a
 * tile through the fixture also files it in the grids that these lookups read, so each test adds
 * its tiles first and then compares the exact lists, order included.
 */
#include "playfield/PlayfieldFixture.h"

namespace driftkin::test {
namespace {

using QueriesTest = PlayfieldFixture;

TEST_F(QueriesTest, TheCellCacheFollowsAddedAndRemovedTiles) {
    // Asking while the cell is still empty matters: an empty answer kept in a cache would hide the
    // tile added next.
    EXPECT_TRUE(playfield->getTilesAt({2, 2, 0}).empty());
    const Ref<Tile> first = floor(2, 2);
    ASSERT_EQ(playfield->getTilesAt({2, 2, 0}).size(), 1u);

    const Ref<Tile> second = add(tag(TileTag::ITEM_TYPE_DECOR, GameObj::COLL_TYPE_NONE), {2, 2, 0});
    EXPECT_EQ(playfield->getTilesAt({2, 2, 0}), (Playfield::Tiles{first, second}));

    playfield->removeTile(*first);
    // Removing one tile must leave the other one in the same cell findable.
    EXPECT_EQ(playfield->getTilesAt({2, 2, 0}), (Playfield::Tiles{second}));
}

TEST_F(QueriesTest, CellLookupsFilterByHeightAndKind) {
    const Ref<Tile> low = floor(1, 1, 0);
    const Ref<Tile> high = floor(1, 1, 2);
    EXPECT_EQ(playfield->getTilesAt({1, 1, 2}), (Playfield::Tiles{high}));
    // Neither tile is at height 5, so both are found solely because ignoreZ is set. The kind -1
    // filters nothing out here.
    EXPECT_EQ(playfield->getTilesAt({1, 1, 5}, -1, {.ignoreZ = true}), (Playfield::Tiles{low, high}));
    EXPECT_TRUE(playfield->getTilesAt({1, 1, 0}, TileTag::ITEM_TYPE_BUILDING).empty());
}

// Floor and ramp share one cell and height, and both kinds match the request. The ramp has to win
// in the ordinary lookup and in the one through the collision grid.
TEST_F(QueriesTest, ARampWinsOverAFloorAddedBeforeIt) {
    floor(3, 3);
    const Ref<Tile> ramp = add(tag(TileTag::ITEM_TYPE_RRAMP, GameObj::COLL_TYPE_RIGHT_RAMP), {3, 3, 0});
    EXPECT_EQ(playfield->getTileAt({3, 3, 0}, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS), ramp);
    EXPECT_EQ(playfield->getTileAt({3, 3, 0}, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, {.useCollGrid = true}), ramp);
}

TEST_F(QueriesTest, AllObjectsComeInLayerOrderAndOfTheShownRegion) {
    // Added before the floor on purpose: the expected lists put the background first, so layer
    // order and not order of adding decides.
    const Ref<Tile> front = wall(0, 0);
    const Ref<Tile> back = floor(0, 0);
    const Ref<Tile> elsewhere = make<Tile>();
    elsewhere->setTag(tag(TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR));
    // The region is set before the tile is added, since adding files it.
    elsewhere->setRegion(3);
    elsewhere->onMove();
    playfield->addTile(*elsewhere, Playfield::LAYER_BACKGROUND);

    EXPECT_EQ(playfield->getAllObjects(), (Playfield::Objects{back, front}));
    // The tile of region 3 comes between the two because it lies on the background layer too.
    EXPECT_EQ(playfield->getAllObjects({.allRegions = true}), (Playfield::Objects{back, elsewhere, front}));
    EXPECT_EQ(playfield->getAllObjects({.layer = 1}), (Playfield::Objects{front}));
    EXPECT_TRUE(playfield->getAllObjects({.classType = GameObj::CLASS_MONSTER}).empty());
}

TEST_F(QueriesTest, ARangeKeepsTheBorderAndDropsOtherHeights) {
    const Ref<Tile> near = floor(3, 0, 0);
    floor(1, 0, 0.6);
    floor(4, 0, 0);
    EXPECT_EQ(playfield->getAllObjects({.range = 3, .pos = IsoVec{0, 0, 0}}), (Playfield::Objects{near}));
}

// Every floor cell but (2, 1) is walled. A free start is returned itself, a blocked one gives its
// free neighbour, and (20, 20), with no floor around it, gives no position at all.
TEST_F(QueriesTest, ASafePositionIsTheFirstFreeCellOfTheRings) {
    floors(5, 5);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            if (!(x == 2 && y == 1)) wall(x, y);
        }
    }
    EXPECT_EQ(playfield->findSafeCollisionPos({2, 1, 0}), (IsoVec{2, 1, 0}));
    EXPECT_EQ(playfield->findSafeCollisionPos({2, 2, 0}), (IsoVec{2, 1, 0}));
    EXPECT_EQ(playfield->findSafeCollisionPos({20, 20, 0}), std::nullopt);
}

TEST(PlayfieldClamps, KeepPositionsOnTheSmallGrid) {
    IsoVec pos{9, -2, 1};
    Playfield::clampPos(pos);
    // The upper limit stays just below 5, so a clamped position still falls short of the next
    // whole number. The height is left alone.
    EXPECT_EQ(pos, (IsoVec{4.999, 0, 1}));
    int row = 8;
    int col = -3;
    Playfield::validateRowCol(row, col);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 0);
}

// (2, 2) lies about 2.83 away, which is inside 2.9 and outside 2.8.
TEST(PlayfieldDistances, CompareWholeCellsInsideTheRadius) {
    struct Case {
        IsoVec a, b;
        double dist;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, {2, 2, 0}, 2.9, true},
                                           {{0, 0, 0}, {2, 2, 0}, 2.8, false},
                                           {{0, 0, 0}, {3, 0, 0}, 2.5, false},
                                           {{0, 0, 0}, {0.4, 2.6, 0}, 3, true}}) {
        EXPECT_EQ(Playfield::checkDistance(c.a, c.b, c.dist), c.inside) << c.b.toString() << " " << c.dist;
    }
    // The delta shrinks towards zero on either side, but not by a fixed share: 0.5 loses 0.225 and
    // -3 loses 0.45.
    EXPECT_DOUBLE_EQ(Playfield::getAdjacentTileDelta(0.5), 0.275);
    EXPECT_DOUBLE_EQ(Playfield::getAdjacentTileDelta(-3), -2.55);
}

}  // namespace
}  // namespace driftkin::test
