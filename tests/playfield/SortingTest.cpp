/*
 * Checks the order in which tiles are drawn. Tiles are filed in the bins of the sort grid for
 * their layer and region, smartSort walks that grid from back to front and numbers them through
 * sortIndex, and sortObject then slots a gameplay object in among them. Most tests file tiles by
 * hand in the drag layer, so the grid is seen without the rest of the registration; the one on
 * slotting objects uses the foreground, whose children show the result.
 */
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/SortGridVO.h"
#include "engine/tags/TileTag.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

// Builds a tile that no playfield knows yet, so a test decides itself when it is filed and in what
// order.
Ref<Tile> tileAt(double col, double row, int itemType = TileTag::ITEM_TYPE_DECOR) {
    const Ref<TileTag> tag = make<TileTag>(40 + itemType);
    tag->itemType = itemType;
    const Ref<Tile> tile = make<Tile>();
    tile->setTag(tag);
    tile->pos = {col, row, 0};
    return tile;
}

// Counts over all bins instead of stopping at the first find, so a duplicate left in another bin
// shows up as 2. Tiles are told apart by address, because two of them may stand in the same cell.
int timesFiled(const SortGridVO& grid, const Tile& tile) {
    int count = 0;
    for (const SortGridVO::Bin* bin : grid.bins()) {
        count += static_cast<int>(
            std::count_if(bin->begin(), bin->end(), [&](const Ref<Tile>& filed) { return filed.get() == &tile; }));
    }
    return count;
}

TEST(Sorting, ATileIsFiledOnceAndLeavesNoCopyWhenTakenOut) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<Tile> tile = tileAt(2, 3);
    playfield->addTileToSortGrid(*tile, Playfield::LAYER_DRAG);
    playfield->addTileToSortGrid(*tile, Playfield::LAYER_DRAG);
    const SortGridVO& grid = *playfield->sortGrids[Playfield::LAYER_DRAG][0];
    EXPECT_EQ(timesFiled(grid, *tile), 1);
    playfield->removeTileFromSortGrid(*tile, Playfield::LAYER_DRAG);
    EXPECT_EQ(timesFiled(grid, *tile), 0);
}

TEST(Sorting, ATileFiledAgainMovesToWhereItsNewDepthBelongs) {
    const Ref<Playfield> playfield = make<Playfield>();
    // Both stand in one cell with equal depth, so the order of filing would put the first tile in
    // front of the second in the list. Raising its depth by 1 has to reverse that once it is filed
    // again.
    const Ref<Tile> first = tileAt(3, 3);
    const Ref<Tile> second = tileAt(3, 3);
    playfield->addTileToSortGrid(*first, Playfield::LAYER_DRAG);
    playfield->addTileToSortGrid(*second, Playfield::LAYER_DRAG);
    // Larger art arrived for the first tile, which now stands a little further forward.
    first->depthAdj += 1;
    playfield->addTileToSortGrid(*first, Playfield::LAYER_DRAG);
    const SortGridVO& grid = *playfield->sortGrids[Playfield::LAYER_DRAG][0];
    EXPECT_EQ(timesFiled(grid, *first), 1);
    playfield->smartSort(Playfield::LAYER_DRAG, {.region = 0});
    EXPECT_GT(first->sortIndex, second->sortIndex);
}

TEST(Sorting, ATileWhoseCellsChangedIsStillTakenOut) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<Tile> tile = tileAt(2, 3);
    playfield->addTileToSortGrid(*tile, Playfield::LAYER_DRAG);
    // The position changes while the tile is still filed under (2, 3). A removal that looked only
    // where (6, 6) belongs would leave the old entry behind.
    tile->pos = {6, 6, 0};
    playfield->removeTileFromSortGrid(*tile, Playfield::LAYER_DRAG);
    EXPECT_EQ(timesFiled(*playfield->sortGrids[Playfield::LAYER_DRAG][0], *tile), 0);
}

TEST(Sorting, TheWalkGoesFromBackToFront) {
    const Ref<Playfield> playfield = make<Playfield>();
    // Filed in an order unlike the result.
    const Ref<Tile> front = tileAt(1, 1);
    // Column plus row gives the depth: 0 for the back tile, 1 for left and right, 2 for the front
    // one. Left and right tie, and the tie goes to right with its column 1.
    const Ref<Tile> left = tileAt(0, 1);
    const Ref<Tile> right = tileAt(1, 0);
    const Ref<Tile> back = tileAt(0, 0);
    for (const Ref<Tile>& tile : {front, left, right, back}) playfield->addTileToSortGrid(*tile, Playfield::LAYER_DRAG);
    ASSERT_EQ(playfield->smartSort(Playfield::LAYER_DRAG, {.region = 0}), Playfield::SMART_SORT_STATUS_SUCCESS);
    // Equal column + row: the greater column first.
    EXPECT_EQ(back->sortIndex, 0);
    EXPECT_EQ(right->sortIndex, 1);
    EXPECT_EQ(left->sortIndex, 2);
    EXPECT_EQ(front->sortIndex, 3);
    // One entry per filed tile: the walk neither skips a tile nor takes it twice.
    EXPECT_EQ(playfield->sortGrids[Playfield::LAYER_DRAG][0]->m_SortedTiles.size(), 4u);
}

// By column plus row alone the tile at (3, 6) has 9 and the building's anchor at (5, 5) has 10, so
// the tile would be drawn first and be covered. The sort has to take the building's length into
// account; the tile at (2, 4), with 6, stays behind it.
TEST(Sorting, TheTilesJustInFrontOfALongBuildingAreDrawnOverIt) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<TileTag> long3 = make<TileTag>(60);
    long3->itemType = TileTag::ITEM_TYPE_BUILDING;
    long3->xTiles = 3;
    const Ref<Tile> building = make<Tile>();
    building->setTag(long3);
    building->setRot(GameObj::FRONT_RIGHT);
    building->pos = {5, 5, 0};
    building->onMove();
    // In the row in front of the building's back cell: the walk alone would reach it before the building's anchor.
    const Ref<Tile> inFront = tileAt(3, 6);
    const Ref<Tile> behind = tileAt(2, 4);
    for (const Ref<Tile>& tile : {building, inFront, behind})
        playfield->addTileToSortGrid(*tile, Playfield::LAYER_DRAG);
    ASSERT_EQ(playfield->smartSort(Playfield::LAYER_DRAG, {.region = 0}), Playfield::SMART_SORT_STATUS_SUCCESS);
    EXPECT_LT(behind->sortIndex, building->sortIndex);
    EXPECT_GT(inFront->sortIndex, building->sortIndex);
}

TEST(Sorting, AnObjectIsSlottedJustAfterTheTileOfItsCell) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<Tile> back = tileAt(2, 2);
    const Ref<Tile> front = tileAt(4, 4);
    for (const Ref<Tile>& tile : {front, back}) {
        ASSERT_TRUE(tile->m_Model);
        playfield->addTile(*tile, Playfield::LAYER_FOREGROUND);
    }
    // Sorting comes before the object is added, since the object takes over the index that its
    // neighbouring tile got here.
    playfield->smartSort(Playfield::LAYER_FOREGROUND, {.region = 0});
    const Ref<GameObj> standing = make<GameObj>();
    standing->pos = {2, 2, 0};
    playfield->addGameplayObject(*standing);
    // A newly added object goes to the end of the children, in front of both tiles, until
    // sortObject moves it.
    EXPECT_THAT(playfield->foreground->children(),
                testing::ElementsAre(back->m_Model, front->m_Model, standing->m_Model));

    playfield->sortObject(*standing);
    // The object shares the index of the tile at (2, 2) instead of getting a number of its own;
    // its place among the children is what sets it in front of that tile.
    EXPECT_EQ(standing->sortIndex, back->sortIndex);
    EXPECT_THAT(playfield->foreground->children(),
                testing::ElementsAre(back->m_Model, standing->m_Model, front->m_Model));

    // Five rings behind a cell hold no tile here: the object keeps its place and its index.
    const Ref<GameObj> alone = make<GameObj>();
    alone->pos = {30, 30, 0};
    alone->sortIndex = 7;
    playfield->addGameplayObject(*alone);
    playfield->sortObject(*alone);
    EXPECT_EQ(alone->sortIndex, 7);
    // Index 3 is the end of the list, after the two tiles and the first object, where adding put
    // it.
    EXPECT_EQ(playfield->foreground->getChildIndex(alone->m_Model), 3);
}

// Ties are broken by the order of filing, so tiles of equal depth don't swap places from one sort
// to the next.
TEST(Sorting, EqualDepthsKeepTheOrderOfFiling) {
    const Ref<Playfield> playfield = make<Playfield>();
    const Ref<Tile> first = tileAt(3, 3);
    const Ref<Tile> second = tileAt(3, 3);
    playfield->addTileToSortGrid(*first, Playfield::LAYER_DRAG);
    playfield->addTileToSortGrid(*second, Playfield::LAYER_DRAG);
    playfield->smartSort(Playfield::LAYER_DRAG, {.region = 0});
    EXPECT_LT(first->sortIndex, second->sortIndex);
}

}  // namespace
}  // namespace driftkin
