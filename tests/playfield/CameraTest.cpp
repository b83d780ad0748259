/*
 * Drives the playfield's camera on a fixed stage: pulling a stray view back into the bounds,
 * hitching, panning, finding the bounds and zooming. The tests place the view with one projection
 * helper and read it back through the inverse, so they compare cells rather than pixels. Pans and
 * zoom cycles are tweens on the scene's juggler, which moves when a test advances its time. The
 * projection scale is static state shared with other tests, so the fixture sets it for each test.
 */
#include "engine/objects/LevelRect.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Juggler.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

/// A playfield at scale 1 on a 1024 x 768 stage, held in a box of the cells -4 to 4 on both axes.
class Camera : public testing::Test {
protected:
    void SetUp() override {
        Application::create({.width = 1024, .height = 768});
        Globals::m_ScreenCenter = {512, 384};
        playfield = make<Playfield>();
        Iso::setScale(1);
        bounds = make<LevelRect>();
        // The position is the front corner and the size counts cells backwards from it, so 9 cells
        // from 4 reach 4 - 9 + 1 = -4.
        bounds->pos = {4, 4, 0};
        bounds->rectGameData()->width = 9;
        bounds->rectGameData()->height = 9;
        playfield->m_CameraBounds = bounds;
    }

    /// Puts the cell under the middle of the screen.
    void lookAt(const IsoVec& cell) { playfield->setPosition(512 - Iso::getX(cell), 384 - Iso::getY(cell)); }

    IsoVec centre() const { return playfield->getIsoFromScreenCoords(512, 384); }

    Ref<Playfield> playfield;
    Ref<LevelRect> bounds;
};

TEST_F(Camera, AViewInsideTheBoundsStays) {
    lookAt({1, -2, 0});
    playfield->reboundCamera();
    EXPECT_NEAR(centre().x, 1, 1e-9);
    EXPECT_NEAR(centre().y, -2, 1e-9);
}

TEST_F(Camera, AViewOutsideIsPulledBackToTheEdge) {
    lookAt({12, 0, 0});
    playfield->reboundCamera();
    const IsoVec after = centre();
    // The outline lies half a cell outside the front corner's cell.
    EXPECT_NEAR(after.x, 4.5, 1e-6);
    // Only x is pinned to the crossed edge; y may slide along it but has to stay within the
    // outline, -4.5 to 4.5.
    EXPECT_GT(after.y, -4.5);
    EXPECT_LT(after.y, 4.5);
}

TEST_F(Camera, AHitchedCameraIsNotPulledBack) {
    const Ref<LevelRect> target = make<LevelRect>();
    playfield->hitchCamera(*target);
    lookAt({12, 0, 0});
    playfield->reboundCamera();
    EXPECT_NEAR(centre().x, 12, 1e-9);
    // Nor does it pan.
    playfield->autoPan(0, 0, 1);
    EXPECT_FALSE(playfield->m_AutoPanning);
    playfield->unhitchCamera();
    // Unhitching pulls the view back by itself: the test makes no further rebound call, yet x has
    // gone from 12 to 4.5.
    EXPECT_NEAR(centre().x, 4.5, 1e-6);
}

TEST_F(Camera, PansToAPointOfThePlayfield) {
    playfield->panToScreenPos(100, 50, 0.5);
    EXPECT_TRUE(playfield->m_AutoPanning);
    // Stepping 0.6 seconds runs past the 0.5 second pan, so the tween ends in this one step and
    // clears the flag.
    Application::current().scene().juggler().advanceTime(0.6);
    EXPECT_FALSE(playfield->m_AutoPanning);
    // The pan brings the given playfield point to the screen's centre: 512 - 100 = 412 and 384 -
    // 50 = 334.
    EXPECT_EQ(playfield->x(), 412);
    EXPECT_EQ(playfield->y(), 334);
}

TEST_F(Camera, ARegionWithoutABoxOfItsOwnMeasuresItsTilesOnce) {
    playfield->m_CameraBounds = nullptr;
    const Ref<TileTag> floorTag = make<TileTag>(1);
    floorTag->itemType = TileTag::ITEM_TYPE_FLOOR;
    for (const IsoVec& cell : {IsoVec{0, 0, 0}, IsoVec{3, 2, 0}}) {
        const Ref<Tile> floor = make<Tile>();
        floor->setTag(floorTag);
        floor->setRot(GameObj::FRONT_RIGHT);
        floor->pos = cell;
        playfield->addTile(*floor, Playfield::LAYER_BACKGROUND);
    }
    playfield->setCameraBounds();
    const Ref<LevelRect> measured = playfield->m_CameraBounds;
    ASSERT_TRUE(measured);
    // One cell of margin on every side of the tiles, from the front corner back.
    EXPECT_EQ(measured->pos, (IsoVec{4, 3, 0}));
    // The tiles span columns 0 to 3 and rows 0 to 2. With the margin that is -1 to 4, 6 cells, and
    // -1 to 3, 5 cells.
    EXPECT_EQ(measured->rectGameData()->width, 6);
    EXPECT_EQ(measured->rectGameData()->height, 5);
    playfield->setCameraBounds();
    EXPECT_EQ(playfield->m_CameraBounds, measured);
    // The measured box is filed in the playfield as a bounding box, and the second call reuses it;
    // a second measurement would leave two here.
    EXPECT_EQ(playfield->getAllRects({.action = RectGameDataVO::ACTION_BOUNDINGBOX}).size(), 1u);
}

TEST_F(Camera, ABoxThatTheLevelGivesIsTaken) {
    playfield->m_CameraBounds = nullptr;
    // The action is what marks a rectangle as the region's box, so it is set before the bounds are
    // looked up.
    bounds->rectGameData()->action = RectGameDataVO::ACTION_BOUNDINGBOX;
    playfield->addGameplayObject(*bounds);
    playfield->setCameraBounds();
    EXPECT_EQ(playfield->m_CameraBounds, bounds);
}

TEST_F(Camera, TheZoomCycleStartsFromTheNearestStop) {
    playfield->m_ZoomFactor = 0.5;
    playfield->cycleZoom(1);
    EXPECT_TRUE(playfield->m_AutoZooming);
    playfield->m_ZoomFactor = 0.2;
    // The first cycle is still running; cancelling clears the flag, so the next check speaks for
    // the second call alone.
    playfield->cancelAutoZoom();
    EXPECT_FALSE(playfield->m_AutoZooming);
    // Already at the last stop.
    playfield->cycleZoom(1);
    EXPECT_FALSE(playfield->m_AutoZooming);
    // From the same last stop an argument of 0 does start a zoom, where 1 does not.
    playfield->cycleZoom(0);
    EXPECT_TRUE(playfield->m_AutoZooming);
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

// Adds nothing to the fixture; GoogleTest names a suite after its class, so this gives the zoom
// tests a suite of their own.
class Zoom : public Camera {};

TEST_F(Zoom, TheCellUnderTheAnchorStaysThere) {
    // Without bounds no pull-back can shift the view and hide an error in the anchoring.
    playfield->m_CameraBounds = nullptr;
    playfield->setPosition(300, 200);
    const Point anchor{700, 500};
    const IsoVec before = playfield->getIsoFromScreenCoords(anchor.x, anchor.y);
    playfield->changeZoomLevel(0.9, anchor);
    EXPECT_EQ(playfield->zoomFactor(), 0.9);
    EXPECT_DOUBLE_EQ(Iso::getScale(), 0.9 * Globals::s_PlayfieldScale);
    const IsoVec after = playfield->getIsoFromScreenCoords(anchor.x, anchor.y);
    // Within a pixel's worth of cell.
    EXPECT_NEAR(after.x, before.x, 2 / Iso::getTileHeight());
    EXPECT_NEAR(after.y, before.y, 2 / Iso::getTileHeight());
}

TEST_F(Zoom, IsHeldBetweenItsLimits) {
    playfield->m_CameraBounds = nullptr;
    playfield->multiplyZoom(5);
    EXPECT_EQ(playfield->zoomFactor(), Playfield::kZoomMax);
    playfield->setZoomFactor(0.01);
    EXPECT_EQ(playfield->zoomFactor(), Playfield::kZoomMin);
    playfield->disableZoom();
    // While zoom is disabled this call has no effect. Starting from the minimum, the later 1.1
    // step has room to show and is not cut off at the maximum.
    playfield->zoomIn();
    EXPECT_EQ(playfield->zoomFactor(), Playfield::kZoomMin);
    playfield->enableZoom();
    playfield->zoomIn();
    EXPECT_DOUBLE_EQ(playfield->zoomFactor(), Playfield::kZoomMin * 1.1);
}

TEST_F(Zoom, TheCycleTweensToTheNextStop) {
    playfield->m_CameraBounds = nullptr;
    playfield->cycleZoom(1);
    Application::current().scene().juggler().advanceTime(0.5);
    EXPECT_FALSE(playfield->m_AutoZooming);
    EXPECT_DOUBLE_EQ(playfield->zoomFactor(), 0.4);
    // A positive argument moved to a smaller factor, a negative one moves to a larger one. Even -5
    // ends on the stop at 0.6.
    playfield->cycleZoom(-5);
    Application::current().scene().juggler().advanceTime(0.5);
    EXPECT_DOUBLE_EQ(playfield->zoomFactor(), 0.6);
}

}  // namespace
}  // namespace driftkin
