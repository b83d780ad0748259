/*
 * Checks where a building may stand, how a placement or move is run and ended, and how one tile is
 * picked from several candidates. A placement is started, steered by setting
 * placementScreenPosition and calling updatePlacement, and then completed or cancelled. A tile
 * selection gathers its candidates when it starts and judges the tapped one again in
 * attemptTileSelect.
 */
#include "engine/playfield/Iso.h"
#include "playfield/PlayfieldFixture.h"

namespace driftkin::test {
namespace {

class PlacementTest : public PlayfieldFixture {
protected:
    /// One floor island of 4 by 4 cells, whose front corner is (3, 3).
    Ref<Tile> island() { return add(tag(TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR, 4, 4), {3, 3, 0}); }

    // Two by two cells reaching back from the position: at (3, 3) it covers (2, 2) to (3, 3). The
    // tests below derive their overlaps from this.
    Ref<TileTag> building = tag(TileTag::ITEM_TYPE_BUILDING, GameObj::COLL_TYPE_SOLID, 2, 2);
};

TEST_F(PlacementTest, ABuildingStandsOnlyOnFloorsThatCoverItsWholeFootprint) {
    island();
    EXPECT_TRUE(playfield->validBuildingPlacement(*building, {3, 3, 0}));
    // The rear limit of the island: the footprint covers (0, 0) to (1, 1).
    EXPECT_TRUE(playfield->validBuildingPlacement(*building, {1, 1, 0}));
    // The footprint reaches back from its front corner, off the island.
    EXPECT_FALSE(playfield->validBuildingPlacement(*building, {0, 3, 0}));
    // Column 4 lies in front of the island, whose last column is 3.
    EXPECT_FALSE(playfield->validBuildingPlacement(*building, {4, 3, 0}));
}

// The standing building covers (2, 2) to (3, 3) and the new one (1, 1) to (2, 2), so the single
// shared cell (2, 2) is enough to refuse it.
TEST_F(PlacementTest, AnotherTileOnTheFootprintRefusesItUnlessIgnored) {
    island();
    const Ref<Tile> standing = add(building, {3, 3, 0}, Playfield::LAYER_FOREGROUND);
    EXPECT_FALSE(playfield->validBuildingPlacement(*building, {2, 2, 0}));
    EXPECT_TRUE(playfield->validBuildingPlacement(*building, {2, 2, 0}, {standing}));
}

TEST_F(PlacementTest, ALockedFloorIsNoPlaceToBuild) {
    // The first test accepts this same spot, so the locked mode alone causes the refusal.
    island()->setPlayfieldMode(Tile::kPlayfieldModeLocked);
    EXPECT_FALSE(playfield->validBuildingPlacement(*building, {3, 3, 0}));
}

// The empty options name nothing to place, so no placement begins, and completing afterwards must
// not reach the callback.
TEST_F(PlacementTest, APlacementWithNeitherModelNorTileNeverShows) {
    bool completed = false;
    playfield->startPlacement([&completed](const Ref<GameObj>&, const IsoVec&) { completed = true; }, {});
    EXPECT_FALSE(playfield->isPlacementInProgress());
    playfield->completePlacement();
    EXPECT_FALSE(completed);
}

// The default ending is resolved when the placement starts: a tap without a cancel callback,
// buttons with one. An ending that is named explicitly stays as given.
TEST_F(PlacementTest, APlacementEndsOnItsButtonsWhenItCanBeCancelledAndElseOnATap) {
    struct Case {
        bool cancellable;
        PlacementEndOn endOn;
        PlacementEndOn resolved;
    };
    const Ref<Tile> tile = add(building, {3, 3, 0}, Playfield::LAYER_FOREGROUND);
    for (const Case& c : {Case{false, kPlacementEndOnDefault, kPlacementEndOnClick},
                          Case{true, kPlacementEndOnDefault, kPlacementEndOnButtons},
                          Case{true, kPlacementEndOnCaller, kPlacementEndOnCaller}}) {
        Callback<void()> cancel;
        // An empty callback is what marks a placement as not cancellable.
        if (c.cancellable) cancel = [] {};
        // From the second round on, this starts while the placement before it is still in
        // progress.
        playfield->startPlacement([](const Ref<GameObj>&, const IsoVec&) {},
                                  {.cancelCallback = cancel, .endOn = c.endOn, .tile = tile});
        EXPECT_TRUE(playfield->isPlacementInProgress());
        EXPECT_EQ(playfield->placementEndOn, c.resolved) << c.cancellable << " " << c.endOn;
    }
}

TEST_F(PlacementTest, AMovedTileLandsOnAValidCellAndGoesBackFromAnInvalidOne) {
    island();
    // A move keeps to the player's islands, which the level's end makes of its floors.
    playfield->m_OnPlayfieldLoadedTriggered = true;
    playfield->handleTriggeredEvents();
    const Ref<Tile> moved = add(building, {3, 3, 0}, Playfield::LAYER_FOREGROUND);
    // Goes through screen coordinates as a finger would, so updatePlacement has to work out the
    // cell itself.
    const auto dragTo = [&](IsoVec cell) {
        playfield->placementScreenPosition = Iso::getScreenCoords(cell);
        playfield->updatePlacement();
    };
    playfield->startMoveTile(*moved, kPlacementEndOnClick);
    // For the length of the move the tile sits on the drag layer, where it blocks no cell.
    // Completing must restore both layer and mode.
    EXPECT_EQ(moved->layer, Playfield::LAYER_DRAG);
    EXPECT_EQ(moved->getPlayfieldMode(), Tile::kPlayfieldModeMoving);
    dragTo({1, 1, 0});
    EXPECT_TRUE(playfield->isPlacementValid());
    playfield->completePlacement();
    EXPECT_FALSE(playfield->isPlacementInProgress());
    EXPECT_EQ(moved->pos, (IsoVec{1, 1, 0}));
    EXPECT_EQ(moved->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(moved->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
    // Its old cells are free again, and its new ones taken.
    EXPECT_TRUE(playfield->validBuildingPlacement(*building, {3, 3, 0}, {}));
    // The tile now covers (0, 0) to (1, 1), so a building at (2, 2) would share the cell (1, 1)
    // with it.
    EXPECT_FALSE(playfield->validBuildingPlacement(*building, {2, 2, 0}, {}));

    playfield->startMoveTile(*moved, kPlacementEndOnClick);
    // Half the footprint would hang off the island.
    dragTo({0, 2, 0});
    EXPECT_FALSE(playfield->isPlacementValid());
    // Completing on an invalid cell still ends the move. The tile returns to (1, 1), where this
    // second move began, and not to its first position (3, 3).
    playfield->completePlacement();
    EXPECT_EQ(moved->pos, (IsoVec{1, 1, 0}));
    EXPECT_EQ(moved->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(moved->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
}

// Another scale can map the same screen point to another cell, so the zoom must not lose the cell
// that the drag had reached.
TEST_F(PlacementTest, AfterAZoomTheFingerGoesOnFromTheCellItHadReached) {
    const Ref<Tile> moved = add(building, {0, 0, 0}, Playfield::LAYER_FOREGROUND);
    playfield->startMoveTile(*moved, kPlacementEndOnClick);
    playfield->placementScreenPosition = Iso::getScreenCoords({3, 3, 0});
    playfield->updatePlacement();
    playfield->changeZoomLevel(1);
    // A step of one pixel does not leave the cell.
    playfield->placementScreenPosition = playfield->placementScreenPosition + Point{1, 0};
    playfield->updatePlacement();
    EXPECT_EQ(playfield->placementIso, (IsoVec{3, 3, 0}));
    playfield->cancelPlacement();
}

// The validator runs once for each candidate when a selection starts, and again on the tap.
// Cancelling the old selection comes before the new validator's first call, so the two never
// overlap.
TEST_F(PlacementTest, ANewTileSelectionCancelsTheOldOneBeforeValidatingAgain) {
    const Ref<Tile> candidate = floor(0, 0);
    std::vector<std::string> log;
    playfield->startTileSelect(
        [&log](Tile&) {
            log.push_back("validate 1");
            return kTileSelectValid;
        },
        [&log](Tile&) { log.push_back("complete 1"); }, [&log] { log.push_back("cancel 1"); }, {},
        Playfield::LAYER_BACKGROUND);
    EXPECT_TRUE(playfield->isTileSelectInProgress());
    EXPECT_EQ(playfield->tileSelectOptions, (Playfield::Tiles{candidate}));

    playfield->startTileSelect(
        [&log](Tile&) {
            log.push_back("validate 2");
            return kTileSelectInvalidButPossible;
        },
        [&log](Tile&) { log.push_back("complete 2"); }, {}, [&log](Tile&) { log.push_back("refused 2"); },
        Playfield::LAYER_BACKGROUND);
    // A refused candidate is still a target of taps, which explain the refusal.
    EXPECT_EQ(playfield->tileSelectOptions, (Playfield::Tiles{candidate}));
    playfield->attemptTileSelect(*candidate);
    // Starting the second selection logs "cancel 1" and then "validate 2". The tap logs "validate
    // 2" again and "refused 2", and "complete 2" never appears.
    EXPECT_EQ(log, (std::vector<std::string>{"validate 1", "cancel 1", "validate 2", "validate 2", "refused 2"}));
    // A refused tap leaves the selection open for another try.
    EXPECT_TRUE(playfield->isTileSelectInProgress());
}

TEST_F(PlacementTest, ATapOnAValidCandidateCompletesTheSelection) {
    const Ref<Tile> candidate = floor(0, 0);
    Ref<Tile> chosen;
    // The callback receives a plain reference, and storing its address in a Ref keeps the tile for
    // the comparison below.
    playfield->startTileSelect([](Tile&) { return kTileSelectValid; }, [&chosen](Tile& tile) { chosen = &tile; }, {},
                               {}, Playfield::LAYER_BACKGROUND);
    playfield->attemptTileSelect(*candidate);
    EXPECT_EQ(chosen, candidate);
    EXPECT_FALSE(playfield->isTileSelectInProgress());
    // Completing must also drop the candidates, or later taps would still find targets.
    EXPECT_TRUE(playfield->tileSelectOptions.empty());
}

}  // namespace
}  // namespace driftkin::test
