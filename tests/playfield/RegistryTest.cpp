/*
 * Checks that a playfield keeps its records of tiles and objects in step: the luid lookup, the
 * layer, region and action lists, the sort bins and the parents of the models. The fixture gives
 * its tests a fresh playfield, on which they load tiles through loadPlayfieldTile or add objects
 * directly, then move, replace or remove them and look at the lists again. The last test needs no
 * playfield, as it hands a hand-built element to the static game-data parser.
 */
#include "engine/objects/GameObj.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/SortGridVO.h"
#include "engine/playfield/XmlElement.h"
#include "engine/tags/TileTag.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

bool holds(const std::vector<Ref<Tile>>& list, const Ref<Tile>& tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

bool holds(const std::vector<Ref<GameObj>>& list, const Ref<GameObj>& obj) {
    return std::find(list.begin(), list.end(), obj) != list.end();
}

class Registry : public testing::Test {
protected:
    void SetUp() override { playfield = make<Playfield>(); }

    // The number given to the tag grows with the item type, so two kinds don't share one, while
    // two calls for the same kind give separate tags with equal numbers.
    static Ref<TileTag> definition(int itemType) {
        const Ref<TileTag> tag = make<TileTag>(50 + itemType);
        tag->itemType = itemType;
        return tag;
    }

    // The fifth argument is true here, which lets the tile join what already stands in the cell;
    // false would first clear the tiles of its own kind, as the test of replaced tiles shows.
    Ref<Tile> place(int itemType, const IsoVec& cell, int layer) {
        const Ref<TileTag> tag = definition(itemType);
        return playfield->loadPlayfieldTile(*tag, cell, 0, layer, true, {.noLoad = true});
    }

    Ref<Playfield> playfield;
};

TEST_F(Registry, ATileLiftedIntoTheDragLayerComesBackWhole) {
    const Ref<Tile> tile = place(TileTag::ITEM_TYPE_BUILDING, {2, 2, 0}, Playfield::LAYER_FOREGROUND);
    // Listed by hand, since the definition gives the tile no action. The check near the end shows
    // that the trip through the drag layer takes it out of this list.
    playfield->actionTiles.push_back(tile);
    playfield->moveTileLayer(*tile, Playfield::LAYER_DRAG);
    EXPECT_TRUE(holds(playfield->layerTiles[Playfield::LAYER_DRAG], tile));
    EXPECT_EQ(tile->m_Model->parent(), playfield->dragClip);
    playfield->moveTileLayer(*tile, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(playfield->getTileByLuid(tile->luid()), tile);
    EXPECT_TRUE(holds(playfield->layerTiles[Playfield::LAYER_FOREGROUND], tile));
    EXPECT_FALSE(holds(playfield->layerTiles[Playfield::LAYER_DRAG], tile));
    EXPECT_EQ(tile->m_Model->parent(), playfield->foreground);
    EXPECT_FALSE(holds(playfield->actionTiles, tile));
    EXPECT_EQ(tile->layer, Playfield::LAYER_FOREGROUND);
}

TEST_F(Registry, ANewTileClearsOnlyItsOwnKindFromTheCell) {
    const Ref<Tile> floor = place(TileTag::ITEM_TYPE_FLOOR, {3, 3, 0}, Playfield::LAYER_BACKGROUND);
    const Ref<Tile> building = place(TileTag::ITEM_TYPE_BUILDING, {3, 3, 0}, Playfield::LAYER_FOREGROUND);
    const Ref<TileTag> floorTag = definition(TileTag::ITEM_TYPE_FLOOR);
    // Passing false replaces: the old floor loses its registration, while the building in the same
    // cell stays because it is of another kind.
    const Ref<Tile> newFloor =
        playfield->loadPlayfieldTile(*floorTag, {3, 3, 0}, 0, Playfield::LAYER_BACKGROUND, false, {.noLoad = true});
    EXPECT_FALSE(playfield->getTileByLuid(floor->luid()));
    EXPECT_EQ(playfield->getTileByLuid(building->luid()), building);

    const Ref<TileTag> buildingTag = definition(TileTag::ITEM_TYPE_BUILDING);
    playfield->loadPlayfieldTile(*buildingTag, {3, 3, 0}, 0, Playfield::LAYER_FOREGROUND, false, {.noLoad = true});
    EXPECT_FALSE(playfield->getTileByLuid(building->luid()));
    EXPECT_EQ(playfield->getTileByLuid(newFloor->luid()), newFloor);

    // The count tells joining from replacing. With true the second building adds one entry to
    // region 0; had it replaced the first, the size would be unchanged.
    const std::size_t before = playfield->regionTiles[0].size();
    playfield->loadPlayfieldTile(*buildingTag, {3, 3, 0}, 0, Playfield::LAYER_FOREGROUND, true, {.noLoad = true});
    EXPECT_EQ(playfield->regionTiles[0].size(), before + 1);
    // A floor placed by code is pushed behind everything at its place.
    EXPECT_EQ(newFloor->depthAdj, Playfield::bgndObjDepthAdj);
}

TEST_F(Registry, ARectangleOfCornersIsFilledColumnByColumn) {
    const Ref<TileTag> floorTag = definition(TileTag::ITEM_TYPE_FLOOR);
    // Rounded, the first, second and fourth corners span columns 0 to 3 and rows 0 to 1, which
    // makes 4 x 2 = 8 tiles. Had the third corner counted, the rectangle would reach (9, 9).
    std::vector<IsoVec> corners{{2.6, 1.4, 0}, {0.4, 1, 0}, {9, 9, 0}, {1, -0.5, 0}};
    playfield->loadTilesByRect(corners, *floorTag, Playfield::LAYER_BACKGROUND);
    // The corners that span the rectangle are rounded where they stand; the third plays no part.
    EXPECT_EQ(corners[0], (IsoVec{3, 1, 0}));
    EXPECT_EQ(corners[1], (IsoVec{0, 1, 0}));
    EXPECT_EQ(corners[2], (IsoVec{9, 9, 0}));
    // The half goes up to 0. Rounding away from zero would give -1 and add a row to the rectangle.
    EXPECT_EQ(corners[3], (IsoVec{1, 0, 0}));
    std::vector<IsoVec> filled;
    for (const Ref<Tile>& tile : playfield->layerTiles[Playfield::LAYER_BACKGROUND]) filled.push_back(tile->pos);
    // ElementsAre also fixes the order: the row runs fastest, so both rows of column 0 come before
    // column 1.
    EXPECT_THAT(filled, testing::ElementsAre(IsoVec{0, 0, 0}, IsoVec{0, 1, 0}, IsoVec{1, 0, 0}, IsoVec{1, 1, 0},
                                             IsoVec{2, 0, 0}, IsoVec{2, 1, 0}, IsoVec{3, 0, 0}, IsoVec{3, 1, 0}));
}

TEST_F(Registry, ARemovedTileLeavesEveryList) {
    const Ref<Tile> tile = place(TileTag::ITEM_TYPE_DECOR, {1, 1, 0}, Playfield::LAYER_FOREGROUND);
    // Read before the removal, so that the lookups afterwards ask for the id under which the tile
    // was registered.
    const int luid = tile->luid();
    ASSERT_GT(luid, 0);
    EXPECT_TRUE(playfield->isActiveTile(*tile));
    // Its art arrives, and it is filed again where it stands.
    playfield->updateTilePosition(*tile);
    // The tile has been filed twice by now, when it was placed and when its position was updated,
    // so a removal that took out a single stale entry could leave another behind.
    playfield->removeObject(tile);
    EXPECT_FALSE(playfield->getTileByLuid(luid));
    EXPECT_FALSE(playfield->getObjectByLuid(luid));
    EXPECT_FALSE(playfield->isActiveTile(*tile));
    EXPECT_FALSE(holds(playfield->regionTiles[0], tile));
    EXPECT_FALSE(holds(playfield->layerTiles[Playfield::LAYER_FOREGROUND], tile));
    // No sort bin keeps a copy, so the sold tile is neither sorted nor kept alive.
    for (const SortGridVO::Bin* bin : playfield->sortGrids[Playfield::LAYER_FOREGROUND][0]->bins()) {
        EXPECT_FALSE(holds(*bin, tile));
    }
    EXPECT_TRUE(playfield->getTilesAt({1, 1, 0}, TileTag::ITEM_TYPE_ANY).empty());
}

TEST_F(Registry, AnObjectRemovedWithUndoIsRememberedUntilItComesBack) {
    const Ref<GameObj> obj = make<GameObj>();
    // The id is set before the object is added, because adding is what enters it in the lookup by
    // luid.
    obj->setLuid(77);
    playfield->addGameplayObject(*obj);
    EXPECT_EQ(obj->m_Model->parent(), playfield->foreground);
    // With true as second argument the object leaves the live list, the lookup and the display,
    // but is kept in removedGameplayObjects. Adding it again takes it out of there, so it is never
    // in both lists.
    playfield->removeGameplayObject(*obj, true);
    EXPECT_FALSE(holds(playfield->gameplayObjects, obj));
    EXPECT_TRUE(holds(playfield->removedGameplayObjects, obj));
    EXPECT_FALSE(playfield->getObjectByLuid(77));
    EXPECT_FALSE(obj->m_Model->parent());
    playfield->addGameplayObject(*obj);
    EXPECT_TRUE(holds(playfield->gameplayObjects, obj));
    EXPECT_FALSE(holds(playfield->removedGameplayObjects, obj));

    // The third argument overrides the second: with false the object is not remembered, although
    // undo is asked for.
    playfield->removeGameplayObject(*obj, true, false);
    EXPECT_FALSE(holds(playfield->gameplayObjects, obj));
    EXPECT_FALSE(holds(playfield->removedGameplayObjects, obj));
}

TEST_F(Registry, AnObjectOfAnotherRegionIsOnlyRegistered) {
    const Ref<GameObj> obj = make<GameObj>();
    // The playfield shows region 0, so an object added to region 5 is listed with its region but
    // its model gets no parent.
    playfield->addGameplayObject(*obj, 5);
    EXPECT_EQ(obj->region(), 5);
    EXPECT_TRUE(holds(playfield->gameplayObjects, obj));
    EXPECT_FALSE(obj->m_Model->parent());
    // It got its id after it was added, so only a search finds it.
    obj->setLuid(90);
    // The two similar names work differently: getObjectByLuid relies on what was entered when the
    // object was added, while getObjByLUID looks at the ids the objects have now.
    EXPECT_FALSE(playfield->getObjectByLuid(90));
    EXPECT_EQ(playfield->getObjByLUID(90), obj);
}

TEST(LevelXml, TheGameDataElementsSetTheFieldsOfTheSameName) {
    // The label stands beside the game_data element, not inside it, so it must not be taken for a
    // field. The width arrives as the text "3" and has to end up as a number.
    const XmlElement node{
        .name = "rect",
        .children = {
            {.name = "label", .text = "ignored"},
            {.name = "game_data", .children = {{.name = "action", .text = "tint"}, {.name = "width", .text = "3"}}}}};
    const Ref<LevelRect> rect = make<LevelRect>();
    Playfield::parseGameData(node, rect);
    EXPECT_EQ(rect->rectGameData()->action, "tint");
    EXPECT_EQ(rect->rectGameData()->width, 3);
    // Without an object or a game-data element nothing happens.
    Playfield::parseGameData(node, nullptr);
    const Ref<LevelRect> untouched = make<LevelRect>();
    Playfield::parseGameData(XmlElement{.name = "rect"}, untouched);
    EXPECT_EQ(untouched->rectGameData()->action, "");
}

}  // namespace
}  // namespace driftkin
