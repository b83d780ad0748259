/*
 * Sends pointer, pinch, wheel and key input in at the application and checks what the playfield
 * makes of it: dragging the camera, zooming, and picking tiles up and putting them back. The
 * fixture starts the input manager, forces play mode and puts a playfield on the stage, and the
 * tests read their results from the playfield and its tiles. Picking and tile selection are tested
 * by calling the playfield directly. A derived fixture repeats the set-up with another device
 * type.
 */
#include <gtest/gtest.h>

#include "engine/display/GpuUtils.h"
#include "engine/input/InputManager.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "game/screen/Game.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"

namespace driftkin::test {
namespace {

/// The playfield on the stage in play, taking the pointer through the input manager as in the game.
class PlayfieldPointerTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::useVirtualTime(1'800'000'000'000);
        Application& app = Application::create();
        Globals::nativeStage = Ref<display::Stage>(&app.nativeStage());
        Globals::stage = Ref<scene::Stage>(&app.scene().stage());
        InputManager::init();
        // Forced before the playfield is made and joins the stage, so its set-up already runs in
        // play mode.
        Game::forceSetGameMode(GAME_MODE_PLAY);
        playfield = make<Playfield>();
        Globals::stage->addChild(playfield);
    }

    /// A tile whose sprite covers the stage from (0, 0) to (200, 200), though it has no art of its own to hit.
    Ref<Tile> tileOn(int layer, int itemType) {
        const Ref<TileTag> tag = make<TileTag>();
        // Written before the tile gets the tag, so the tile does not see a tag that still lacks
        // its type.
        tag->itemType = itemType;
        const Ref<Tile> tile = make<Tile>();
        tile->setTag(tag);
        playfield->layerClips[layer]->addChild(tile->m_Model);
        tile->m_Model->addChild(GpuUtils::drawQuad(200, 200, 0xff336699));
        tile->addToModelDictionary();
        playfield->addTile(*tile, layer);
        return tile;
    }

    // Stands in the background layer because the long-press tests need the finger to find it; the
    // picking test below shows that the same kind of tile in the foreground layer is not hit.
    Ref<Tile> building() { return tileOn(Playfield::LAYER_BACKGROUND, TileTag::ITEM_TYPE_BUILDING); }

    display::Stage& stage() { return *Globals::nativeStage; }

    // Sent twice because the input manager examines only every second move, so a single one could
    // go unnoticed.
    void moveTo(Point point) {
        stage().pointerMove(point);
        stage().pointerMove(point);
    }

    void wait(std::int64_t millis) {
        Clock::advance(millis);
        RunLoop::turn();
    }

    Ref<Playfield> playfield;
};

TEST_F(PlayfieldPointerTest, AFingerOnTheWorldDragsTheCamera) {
    // Taken before the press, so the checks compare shifts and do not depend on where the
    // playfield starts. The finger goes from (500, 400) to (520, 430) and the camera follows by
    // the same 20 and 30 pixels.
    const Point start{playfield->x(), playfield->y()};
    stage().pointerDown({500, 400});
    wait(30);
    moveTo({520, 430});
    EXPECT_TRUE(playfield->draggable);
    EXPECT_DOUBLE_EQ(playfield->x() - start.x, 20);
    EXPECT_DOUBLE_EQ(playfield->y() - start.y, 30);
    // Lets the finger rest so that the release is not a flick.
    wait(500);
    stage().pointerUp({520, 430});
    EXPECT_FALSE(playfield->draggable);
}

TEST_F(PlayfieldPointerTest, ALongPressOnAMovableTilePicksItUpUnderTheFinger) {
    const Ref<Tile> tile = building();
    stage().pointerDown({100, 100});
    wait(InputManager::kLongPressMs);
    EXPECT_TRUE(playfield->isPlacementInProgress());
    // Two states are told apart here: a placement is in progress as long as the tile is picked up,
    // while placementDrag holds only as long as the finger carries it. The release below ends the
    // second and not the first.
    EXPECT_TRUE(playfield->placementDrag);
    EXPECT_EQ(tile->layer, Playfield::LAYER_DRAG);
    EXPECT_EQ(tile->getPlayfieldMode(), Tile::kPlayfieldModeMoving);

    // The click of this release is swallowed, so the tile stays picked up.
    stage().pointerUp({100, 100});
    EXPECT_TRUE(playfield->isPlacementInProgress());
    EXPECT_FALSE(playfield->placementDrag);

    playfield->cancelPlacement();
    // The tile was put into the background layer by building(), yet a cancelled placement is
    // expected to leave it in the foreground layer.
    EXPECT_EQ(tile->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(tile->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
}

TEST_F(PlayfieldPointerTest, APickedUpTileFollowsTheFingerAndGoesBackFromWhereItMayNotStand) {
    const Ref<Tile> tile = building();
    stage().pointerDown({100, 100});
    wait(InputManager::kLongPressMs);
    ASSERT_TRUE(playfield->placementDrag);
    // One column on: half a tile to the right and half a tile down.
    const Point dropped{100 + Iso::getTileWidth() / 2, 100 + Iso::getTileHeight() / 2};
    moveTo({100, 100});
    moveTo(dropped);
    // Half a tile right and half a tile down on the screen is one whole step along the first axis
    // of the grid, from (0, 0, 0) to (1, 0, 0).
    EXPECT_EQ(playfield->placementIso, (IsoVec{1, 0, 0}));
    // No island of the player's lies there.
    EXPECT_FALSE(playfield->isPlacementValid());
    // This release belongs to the long press and its click is swallowed, so the tile is not put
    // down here. It takes the fresh press and release at (700, 600) to end the placement, and the
    // tile then returns to its old place and layer.
    stage().pointerUp(dropped);
    wait(500);

    stage().pointerDown({700, 600});
    stage().pointerUp({700, 600});
    EXPECT_FALSE(playfield->isPlacementInProgress());
    EXPECT_EQ(tile->pos, (IsoVec{0, 0, 0}));
    EXPECT_EQ(tile->layer, Playfield::LAYER_FOREGROUND);
    EXPECT_EQ(tile->getPlayfieldMode(), Tile::kPlayfieldModeDefault);
}

TEST_F(PlayfieldPointerTest, PickingPassesThroughArtThatIsNotHitAndNeverFindsTheInvisible) {
    const Ref<Tile> floor = tileOn(Playfield::LAYER_BACKGROUND, TileTag::ITEM_TYPE_FLOOR);
    tileOn(Playfield::LAYER_FOREGROUND, TileTag::ITEM_TYPE_BUILDING);
    // Both tiles cover this point, but the building has no art that can be hit, so the search goes
    // on to the floor behind it. Asking for the foreground layer alone finds nothing, which
    // confirms that the building itself is passed over.
    EXPECT_EQ(playfield->getObjectAtScreenCoords(100, 100), floor);
    EXPECT_EQ(playfield->getObjectAtScreenCoords(100, 100, {.layer = Playfield::LAYER_FOREGROUND}), nullptr);
    EXPECT_EQ(playfield->getObjectAtScreenCoords(300, 300), nullptr);
    floor->m_Model->setVisible(false);
    EXPECT_EQ(playfield->getObjectAtScreenCoords(100, 100), nullptr);
}

TEST_F(PlayfieldPointerTest, APinchZoomsTheWorldUnlessItsInputIsBlocked) {
    const double start = playfield->zoomFactor();
    Application::current().pinch({500, 400}, 0.5);
    EXPECT_DOUBLE_EQ(playfield->zoomFactor(), start * 0.5);

    const Ref<Object> dialog = make<Object>();
    InputManager::blockAllGpuInput(*dialog);
    Application::current().pinch({500, 400}, 1.5);
    // Still half of the start. Had the second pinch been let through, the factor would have been
    // multiplied again, to 0.75 of the start.
    EXPECT_DOUBLE_EQ(playfield->zoomFactor(), start * 0.5);
}

TEST_F(PlayfieldPointerTest, ATileSelectionFramesItsCandidatesWhereTheyFitAtAllowedZooms) {
    struct Case {
        double farX;
        bool pans;
        bool zooms;
    };
    const auto tileAt = [this](double x) {
        const Ref<Tile> tile = make<Tile>();
        tile->setTag(make<TileTag>());
        playfield->addTile(*tile, Playfield::LAYER_FOREGROUND);
        // Art of 10 by 10 pixels gives the tile its size.
        tile->setMainModel(GpuUtils::drawQuad(10, 10, 0xff336699));
        tile->setScale(1, 1, 0);
        tile->setX(x);
        return tile;
    };
    // Side by side on the screen; three screens apart; farther than the smallest zoom can show.
    for (const Case& c : {Case{300, true, false}, Case{3000, true, true}, Case{20000, false, false}}) {
        // The automatic pan and zoom begun by one case would otherwise still be flagged in the
        // next. The last case expects both flags to be false and follows one that sets both.
        playfield->cancelAutoPan();
        playfield->cancelAutoZoom();
        const Ref<Tile> near = tileAt(0);
        const Ref<Tile> far = tileAt(c.farX);
        playfield->startTileSelect(
            [&](Tile& tile) {
                // Accepts the two tiles of this round by address. The tiles of earlier rounds are
                // still on the playfield and must not widen the frame.
                return &tile == near.get() || &tile == far.get() ? kTileSelectValid : kTileSelectInvalid;
            },
            [](Tile&) {});
        // Read right after the start with no time passing, so the flags tell that a movement has
        // begun, not that it has arrived.
        EXPECT_EQ(playfield->m_AutoPanning, c.pans) << c.farX;
        EXPECT_EQ(playfield->m_AutoZooming, c.zooms) << c.farX;
        // The predicate holds references to this round's tiles, so the selection ends before they
        // go out of scope.
        playfield->cancelTileSelect();
    }
}

TEST_F(PlayfieldPointerTest, CandidatesWhoseArtHasNotArrivedAreFramedByTheirPlaces) {
    const auto tileAt = [this](double x) {
        const Ref<Tile> tile = make<Tile>();
        tile->setTag(make<TileTag>());
        playfield->addTile(*tile, Playfield::LAYER_FOREGROUND);
        tile->setX(x);
        return tile;
    };
    // The tiles get no model, so only their positions can be framed. They lie 300 apart, like the
    // first case of the test above, and therefore need a pan but no zoom.
    const Ref<Tile> left = tileAt(2000);
    const Ref<Tile> right = tileAt(2300);
    playfield->startTileSelect(
        [&](Tile& tile) { return &tile == left.get() || &tile == right.get() ? kTileSelectValid : kTileSelectInvalid; },
        [](Tile&) {});
    // They fit side by side, far from the playfield's origin.
    EXPECT_TRUE(playfield->m_AutoPanning);
    EXPECT_FALSE(playfield->m_AutoZooming);
}

/// A device of the kind that has neither a back key nor a wheel of its own.
class OtherDevicePointerTest : public PlayfieldPointerTest {
protected:
    void SetUp() override {
        // Set before the shared set-up, so the input manager and the playfield are already created
        // for this device type.
        Globals::s_DeviceType = Globals::kDeviceTypeiOS;
        PlayfieldPointerTest::SetUp();
    }
};

TEST_F(OtherDevicePointerTest, EscapeIsTheBackKeyWhateverTheDevice) {
    const Ref<Tile> tile = building();
    int cancels = 0;
    // Nothing should be placed, so the first callback does nothing. The cancel callback counts its
    // calls, which would also reveal a second one.
    playfield->startPlacement([](const Ref<GameObj>&, const IsoVec&) {},
                              {.cancelCallback = [&cancels] { ++cancels; }, .tile = tile});
    ASSERT_TRUE(playfield->isPlacementInProgress());
    Application::current().keyDown({.keyCode = display::kKeyEscape});
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(playfield->isPlacementInProgress());
}

TEST_F(OtherDevicePointerTest, TheWheelZoomsWhateverTheDevice) {
    const Ref<Game> game = make<Game>();
    // The wheel is tested with a Game that knows the playfield, which the pinch test does without.
    game->playfield = playfield;
    Application::current().wheel({500, 400}, -1);
    // The wheel starts a gradual zoom, so the test reads the flag; a pinch changes the zoom factor
    // at once.
    EXPECT_TRUE(playfield->m_AutoZooming);
}

}  // namespace
}  // namespace driftkin::test
