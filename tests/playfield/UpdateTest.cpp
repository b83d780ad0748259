/*
 * Checks the playfield's update step: which objects are updated and shown depending on distance,
 * region and update state, how a hitched camera follows its object, and when remembered answers
 * and positions are renewed. Objects are placed by screen distance and converted back to cells, so
 * the limits can be tested in tile widths. The gameplay step demands the play mode, so tests that
 * call it set the game mode first.
 */
#include "engine/objects/GameObj.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "game/screen/Game.h"
#include "platform/desktop/Application.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

/// A playfield at scale 1 on a 1024 x 768 stage, with its origin at the stage's top left corner.
class Update : public testing::Test {
protected:
    // The scale is set anew for each test because it belongs to Iso and not to the playfield; the
    // tile width used for placing objects depends on it.
    void SetUp() override {
        Application::create({.width = 1024, .height = 768});
        playfield = make<Playfield>();
        Iso::setScale(1);
    }

    /// An object whose position projects that many tile widths right of the stage's right edge, at mid height.
    Ref<GameObj> objectBeyondTheRightEdge(double tileWidths, GameObj::UpdateState state = GameObj::UPDATE_NORMAL,
                                          int region = 0) {
        const Ref<GameObj> obj = make<GameObj>();
        const double x = 1024 + tileWidths * Iso::getTileWidth();
        const double y = 384;
        // Works backwards from a screen point: with 1.5 tile widths the object projects to x =
        // 1024 + 1.5 widths, y = 384.
        obj->pos = Iso::screenToIso(x, y, false);
        obj->updateState = state;
        playfield->addGameplayObject(*obj, region);
        return obj;
    }

    Ref<Playfield> playfield;
};

TEST_F(Update, OutsideThePlayModeTheGameplayStepThrows) {
    Game::forceSetGameMode(GAME_MODE_LOADING0);
    try {
        playfield->updateGameplay();
        // FAIL leaves the test by returning, by default without throwing, so the handler below
        // doesn't mistake it for the expected error.
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::EndsWith("game mode was: 4"));
    }
}

TEST_F(Update, OnlyObjectsNearTheScreenAreUpdatedAndShown) {
    Game::forceSetGameMode(GAME_MODE_PLAY);
    // The limit for updating lies between these two, at 1.5 and 2.5 widths beyond the edge.
    // UPDATE_ALWAYS lifts it for updating but not for showing, and neither helps an object of
    // another region, even right at the edge.
    const Ref<GameObj> near = objectBeyondTheRightEdge(1.5);
    const Ref<GameObj> far = objectBeyondTheRightEdge(2.5);
    const Ref<GameObj> always = objectBeyondTheRightEdge(6, GameObj::UPDATE_ALWAYS);
    const Ref<GameObj> elsewhere = objectBeyondTheRightEdge(0, GameObj::UPDATE_ALWAYS, 3);
    // Given a parent first, so that the checks below show the update taking the models of distant
    // objects off the display.
    playfield->foreground->addChild(far->m_Model);
    playfield->foreground->addChild(always->m_Model);

    playfield->updateGameplay();
    // The base class's update runs once, and then asks never to run again.
    EXPECT_EQ(near->updateState, GameObj::UPDATE_NEVER);
    EXPECT_EQ(far->updateState, GameObj::UPDATE_NORMAL);
    EXPECT_EQ(always->updateState, GameObj::UPDATE_NEVER);
    EXPECT_EQ(elsewhere->updateState, GameObj::UPDATE_ALWAYS);

    EXPECT_TRUE(near->wasOnScreen);
    EXPECT_EQ(near->m_Model->parent(), playfield->foreground);
    EXPECT_FALSE(far->m_Model->parent());
    EXPECT_FALSE(always->m_Model->parent());
    EXPECT_FALSE(elsewhere->wasOnScreen);
}

/// An object whose art steps three pixels to the right at each update.
class Stepper final : public GameObj {
public:
    // Doesn't call the base class, whose update would turn the state to UPDATE_NEVER, so the
    // object can step again at the next update.
    void update() override { setX(x() + 3); }
};

TEST_F(Update, AHitchedCameraKeepsItsObjectInPlaceUnlessAPanRuns) {
    Game::forceSetGameMode(GAME_MODE_PLAY);
    const Ref<Stepper> walker = make<Stepper>();
    walker->pos = {2, 2, 0};
    walker->updateState = GameObj::UPDATE_ALWAYS;
    playfield->addGameplayObject(*walker);
    playfield->hitchCamera(*walker);
    playfield->updateGameplay();
    // The object's art moves by 3, so the playfield moves by -3 and the object stays put on the
    // screen.
    EXPECT_EQ(playfield->x(), -3);
    EXPECT_EQ(playfield->y(), 0);

    // During a pan the pan alone moves the camera.
    playfield->m_AutoPanning = true;
    playfield->updateGameplay();
    // Following the second step would have brought x to -6.
    EXPECT_EQ(playfield->x(), -3);
}

TEST_F(Update, WhetherARegionHasTintRectanglesIsAskedOnceUntilTheObjectsAreUnloaded) {
    const auto addTintRect = [this] {
        const Ref<LevelRect> rect = make<LevelRect>();
        rect->rectGameData()->action = RectGameDataVO::ACTION_TINT;
        playfield->addGameplayObject(*rect, 2);
    };
    EXPECT_FALSE(playfield->regionHasTintRectangles(2));
    addTintRect();
    EXPECT_FALSE(playfield->regionHasTintRectangles(2)) << "the answer is kept";
    // Unloading the objects also drops the remembered answer, so the next question looks at the
    // objects again. Region 3 has its own answer and is not affected by the rectangle in region 2.
    playfield->unloadGameplay();
    addTintRect();
    EXPECT_TRUE(playfield->regionHasTintRectangles(2));
    EXPECT_FALSE(playfield->regionHasTintRectangles(3));
}

TEST_F(Update, TheFirstUpdateRunsTheDisplayListPass) {
    // The start value is a marker and not a position, so the 0 found after the update proves that
    // the pass ran although the playfield has not moved.
    EXPECT_EQ(playfield->displayListLastX, Playfield::kDisplayListUnset);
    playfield->generateQuadTree();
    playfield->update();
    EXPECT_EQ(playfield->displayListLastX, 0);
    EXPECT_EQ(playfield->displayListLastY, 0);
}

}  // namespace
}  // namespace driftkin
