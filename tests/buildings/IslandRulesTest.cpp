#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

constexpr int kIslandSize = 7;

/// Two floor islands of the player's, 7 cells square, whose front corners are (7, 7) and (17, 7).
class IslandRules : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        playfield = make<Playfield>();
        first = island({7, 7, 0});
        second = island({17, 7, 0});
        // Finishing the level is what makes the floors the player's islands.
        playfield->m_OnPlayfieldLoadedTriggered = true;
        playfield->handleTriggeredEvents();
    }

    Ref<Tile> island(IsoVec pos) {
        const Ref<TileTag> tag = make<TileTag>();
        tag->itemType = TileTag::ITEM_TYPE_FLOOR;
        tag->xTiles = tag->yTiles = kIslandSize;
        const Ref<Tile> tile = make<Tile>();
        tile->setTag(tag);
        tile->setRot(GameObj::FRONT_RIGHT);
        tile->pos = pos;
        tile->onMove();
        playfield->addTile(*tile, Playfield::LAYER_BACKGROUND);
        return tile;
    }

    /// A building of the player's standing at that cell.
    static Ref<Tile> buildingAt(const std::string& type, IsoVec pos) {
        const Ref<Tile> tile = addBuilding(type);
        tile->pos = pos;
        return tile;
    }

    bool canStand(const Tile& building, IsoVec cell) const {
        return playfield->validBuildingPlacement(*building.tag(), cell);
    }

    Ref<Playfield> playfield;
    Ref<Tile> first;
    Ref<Tile> second;
};

TEST_F(IslandRules, AnIslandWithThreeHabitatsTakesNoMoreButOneOfThemMayMoveOnIt) {
    const Ref<Tile> moved = buildingAt("habitat", {6, 6, 0});
    buildingAt("habitat", {4, 6, 0});
    buildingAt("habitat", {6, 4, 0});

    playfield->calcValidBuildingPlacementIslands(*moved->tag());
    EXPECT_FALSE(canStand(*moved, {6, 6, 0}));
    EXPECT_TRUE(canStand(*moved, {16, 6, 0}));

    playfield->calcValidBuildingPlacementIslands(*moved->tag(), moved);
    EXPECT_TRUE(canStand(*moved, {6, 6, 0}));

    playfield->resetValidBuildingPlacementIslands();
    EXPECT_EQ(playfield->canBuyTile(*moved->tag()), Playfield::kPlayfieldCanBuyTileStatusOk);
}

TEST_F(IslandRules, NoBoosterCanBeBoughtWhenEveryIslandHoldsOne) {
    const Ref<Tile> booster = buildingAt("quantum lunar booster", {6, 6, 0});
    EXPECT_EQ(playfield->canBuyTile(*booster->tag()), Playfield::kPlayfieldCanBuyTileStatusOk);
    buildingAt("quantum lunar booster", {16, 6, 0});
    EXPECT_EQ(playfield->canBuyTile(*booster->tag()), Playfield::kPlayfieldCanBuyTileStatusMaxTilesPerIsland);
    // The check leaves no restriction behind.
    EXPECT_TRUE(canStand(*booster, {6, 4, 0}));
}

TEST_F(IslandRules, TheNearestValidCellIsTheOneTappedOrFoundInRingsOrElseTheMiddleOfAnIsland) {
    const Ref<Tile> habitat = buildingAt("habitat", {6, 6, 0});
    const auto nearest = [&](IsoVec cell) {
        const Point at = playfield->getScreenCoordsFromIso(cell);
        return playfield->nearestValidBuildingPlacement(*habitat->tag(), toInt(at.x), toInt(at.y));
    };
    EXPECT_EQ(nearest({5, 5, 0}), (IsoVec{5, 5, 0}));
    // Off the island's front corner, the first ring holds a cell of it.
    EXPECT_EQ(nearest({8, 8, 0}), (IsoVec{7, 7, 0}));

    buildingAt("habitat", {4, 6, 0});
    buildingAt("habitat", {6, 4, 0});
    playfield->calcValidBuildingPlacementIslands(*habitat->tag());
    // Beyond the reach of the search only the other island is left: its column and row less half its size.
    EXPECT_EQ(nearest({90, 7, 0}), (IsoVec{13, 3, 0}));
    playfield->resetValidBuildingPlacementIslands();
}

}  // namespace
}  // namespace driftkin::test
