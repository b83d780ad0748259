/*
 * Checks what outlives the unloading of a level and how the playfield moves between regions. The
 * first tests build a small level, unload it and look at what remains in the lists, the collision
 * grid and the sort bins. The region tests add a main player and a second region, then warp the
 * player and count the events that follow. The last one sends an object's state through
 * PlayfieldManager into the player's table and back onto the level.
 */
#include "engine/events/CustomEvent.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/PlayfieldManager.h"
#include "engine/playfield/SortGridVO.h"
#include "game/player/Player.h"
#include "game/player/PlayerEvents.h"
#include "game/screen/Game.h"
#include "generated/io2/TileSaveData.h"
#include "playfield/PlayfieldFixture.h"

namespace driftkin::test {
namespace {

using UnloadTest = PlayfieldFixture;

TEST_F(UnloadTest, ThePlayersOwnTilesOutliveTheLevelAndTheLevelsTilesDoNot) {
    const Ref<Tile> levelFloor = floor(0, 0);
    const Ref<Tile> building = wall(1, 1);
    // The save data is what makes this tile the player's own. The floor has none and so goes with
    // the level, losing its model.
    building->m_SaveData = make<TileSaveData>("tile", VEZObject::kSaveDataNullParent);
    // A leftover value, so that the check for -1 after the unload proves that it was reset.
    playfield->prevRegion = 3;

    playfield->unloadAll();

    EXPECT_TRUE(playfield->getAllObjects({.allRegions = true}).empty());
    EXPECT_FALSE(playfield->isTileWalkable({0, 0, 0}));
    EXPECT_EQ(levelFloor->m_Model, nullptr);
    // The building can be put on the next level as it is.
    ASSERT_NE(building->m_Model, nullptr);
    EXPECT_EQ(building->pos, (IsoVec{1, 1, 0}));
    EXPECT_NE(building->tag(), nullptr);
    // A region recorded before belongs to the level that is gone.
    EXPECT_EQ(playfield->prevRegion, -1);
    EXPECT_EQ(playfield->curRegion, 0);

    // Adding the tile again has to restore the cell lookup, the collision grid and the object list
    // alike. Comparing whole lists also shows that nothing of the old level is left and that the
    // building is entered once.
    playfield->addTile(*building, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(playfield->getTilesAt({1, 1, 0}), (Playfield::Tiles{building}));
    EXPECT_EQ(playfield->getCollGridObjects({1, 1, 0}, 0), (Playfield::Objects{building}));
    EXPECT_EQ(playfield->getAllObjects(), (Playfield::Objects{building}));
}

TEST_F(UnloadTest, ATileOfThePlayersBeingMovedGoesBackToItsPlaceBeforeTheLevelUnloads) {
    const Ref<Tile> building = wall(1, 1);
    building->m_SaveData = make<TileSaveData>("tile", VEZObject::kSaveDataNullParent);
    playfield->startMoveTile(*building, kPlacementEndOnClick);
    // The pointer is set over cell (3, 3) and applied by updatePlacement, so the move is under way
    // when the level unloads. The building must still end at (1, 1), where the move began.
    playfield->placementScreenPosition = Iso::getScreenCoords({3, 3, 0});
    playfield->updatePlacement();

    playfield->unloadAll();
    EXPECT_FALSE(playfield->isPlacementInProgress());
    EXPECT_EQ(building->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
    EXPECT_EQ(building->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(building->pos, (IsoVec{1, 1, 0}));
}

TEST_F(UnloadTest, NoSortBinHoldsATileOfAnUnloadedLayer) {
    const Ref<Tile> tile = floor(2, 2);
    const auto holds = [&](const SortGridVO& grid) {
        return std::ranges::any_of(grid.bins(), [&](const SortGridVO::Bin* bin) {
            return std::find(bin->begin(), bin->end(), tile) != bin->end();
        });
    };
    // Without this check the last one would prove nothing, as it would also pass for a tile that
    // was never filed.
    ASSERT_TRUE(holds(*playfield->sortGrids[Playfield::LAYER_BACKGROUND][0]));
    playfield->unloadLayers();
    EXPECT_FALSE(holds(*playfield->sortGrids[Playfield::LAYER_BACKGROUND][0]));
}

TEST_F(UnloadTest, SwitchingToTheShownRegionChangesNothing) {
    floor(0, 0);
    // Region 0 is shown from the start. Had the switch run anyway, prevRegion would now be 0
    // instead of -1.
    playfield->setRegion(0);
    EXPECT_EQ(playfield->prevRegion, -1);
    EXPECT_FALSE(playfield->changingRegions);
}

/// A main player over a playfield of two regions: floors at (0, 0) in region 0 and at (5, 5) in region 1.
class RegionTest : public PlayfieldFixture {
protected:
    // The base fixture goes first because it creates the playfield that the floors are added to.
    // The player is needed before any warp, as the warps move Player::player.
    void SetUp() override {
        PlayfieldFixture::SetUp();
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        home = floor(0, 0);
        home->setLuid(31);
        // Built by hand instead of through floor(), because its region has to be set before
        // addTile files it.
        away = make<Tile>();
        away->setTag(tag(TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR));
        away->pos = {5, 5, 0};
        away->setLuid(32);
        playfield->setTileRegion(*away, 1);
        playfield->addTile(*away, Playfield::LAYER_BACKGROUND);
        playfield->addEventListener(Playfield::EVENT_CHANGE_REGIONS, [this] { ++regionEvents; });
        Player::player->addEventListener(PlayerEvents::EVENT_ACTIVE_REGION_CHANGE, [this] { ++playerEvents; });
    }

    // The player is a static pointer and would otherwise carry over into the next test.
    void TearDown() override { Player::player = nullptr; }

    /// An action tile with its own data record.
    Ref<Tile> gate(int luid) {
        const Ref<Tile> tile = add(tag(TileTag::ITEM_TYPE_MISC, GameObj::COLL_TYPE_SOLID), {1, 0, 0});
        const Ref<TileGameDataVO> data = make<TileGameDataVO>();
        data->action = Tile::ACTION_GATE;
        tile->gameData = data;
        tile->setLuid(luid);
        return tile;
    }

    Ref<Tile> home;
    Ref<Tile> away;
    int regionEvents = 0;
    int playerEvents = 0;
};

TEST_F(RegionTest, AWarpToAnotherRegionSwitchesToItOnceAndAnnouncesIt) {
    Player& player = *Player::player;
    // The arguments are position, rotation and region. In the two later warps a -1 for the
    // rotation or the region means to keep what is set.
    playfield->warpPlayerToPos({5, 5, 0}, 2, 1);
    EXPECT_EQ(player.planetPos, (IsoVec{5, 5, 0}));
    EXPECT_EQ(player.planetRot, 2);
    EXPECT_EQ(player.m_PlanetRegion, 1);
    EXPECT_EQ(playfield->curRegion, 1);
    EXPECT_EQ(playfield->prevRegion, 0);
    // The switch is finished when the warp returns: no change is under way and no target region is
    // waiting.
    EXPECT_FALSE(playfield->changingRegions);
    EXPECT_EQ(playfield->targetRegion, -1);
    EXPECT_EQ(regionEvents, 1);
    EXPECT_EQ(playerEvents, 1);

    // Without a region the player moves and the shown region stays; a warp into the shown region switches nothing.
    playfield->warpPlayerToPos({4, 4, 0}, -1, -1);
    playfield->warpPlayerToPos({4, 5, 0}, -1, 1);
    EXPECT_EQ(player.planetPos, (IsoVec{4, 5, 0}));
    EXPECT_EQ(player.planetRot, 2);
    EXPECT_EQ(playfield->curRegion, 1);
    // Still 1 after two more warps, since neither of them changed the shown region.
    EXPECT_EQ(regionEvents, 1);
}

TEST_F(RegionTest, AWarpOntoAnObjectTakesItsPositionAndRegion) {
    playfield->warpPlayerToLUID(32);
    EXPECT_EQ(Player::player->planetPos, (IsoVec{5, 5, 0}));
    EXPECT_EQ(playfield->curRegion, 1);

    // An id that no object has leaves the player where it is.
    playfield->warpPlayerToLUID(999);
    EXPECT_EQ(Player::player->planetPos, (IsoVec{5, 5, 0}));

    // Luid 31 is the floor in region 0, so this warp leads back and makes region 1 the previous
    // one. The count of 2 also shows that the unknown id switched nothing.
    playfield->warpPlayerToLUID(31);
    EXPECT_EQ(Player::player->m_PlanetRegion, 0);
    EXPECT_EQ(playfield->curRegion, 0);
    EXPECT_EQ(playfield->prevRegion, 1);
    EXPECT_EQ(regionEvents, 2);
}

TEST_F(RegionTest, AnObjectsStateIsRecordedOncePerLevelAndPutBackOnItsActionTile) {
    const int level = Game::getCurLevel();
    const Ref<Tile> closed = gate(40);
    EXPECT_FALSE(PlayfieldManager::hasGameObjStateData(40, level));
    EXPECT_EQ(PlayfieldManager::getGameObjState(40, level), 0);

    GameObj& shown = *closed;
    shown.state = Tile::STATE_OPEN;
    shown.subState = 3;
    PlayfieldManager::saveGameObjState(shown);
    // Saving again has to update the existing row, which is why the table is expected to hold one
    // entry and not two.
    PlayfieldManager::saveGameObjState(shown);
    ASSERT_EQ(Player::player->gameObjStateTable.size(), 1u);
    EXPECT_EQ(PlayfieldManager::getGameObjState(40, level), Tile::STATE_OPEN);
    EXPECT_EQ(PlayfieldManager::getGameObjSubState(40, level), 3);
    // A row counts for its own level only; elsewhere the answer is 0, the same as for an object
    // never recorded.
    EXPECT_EQ(PlayfieldManager::getGameObjState(40, level + 1), 0);

    // The same luid on another level, and a tile without an action, keep what they have.
    Player::player->gameObjStateTable.push_back({.level = level + 1, .luid = 40, .state = 7});
    Player::player->gameObjStateTable.push_back({.level = level, .luid = 31, .state = 5});
    // Cleared so that the open state seen afterwards can only come from the table. Of its three
    // rows, the one with state 7 is for another level and the one with state 5 is for the floor,
    // which has no action.
    shown.state = 0;
    shown.subState = 0;
    // The closed gate is solid and blocks the cell, so the walkable cell at the end is the work of
    // applyPlayerDataToLevel, which must refresh the collision along with the state.
    ASSERT_FALSE(playfield->isTileWalkable({1, 0, 0}));
    PlayfieldManager::applyPlayerDataToLevel();
    EXPECT_EQ(closed->state, Tile::STATE_OPEN);
    EXPECT_EQ(home->state, 0);
    // The gate stands open, so its cell can be walked.
    EXPECT_TRUE(playfield->isTileWalkable({1, 0, 0}));
}

}  // namespace
}  // namespace driftkin::test
