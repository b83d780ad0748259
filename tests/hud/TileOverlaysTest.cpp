// The placement footprint at zoom 1. Its pictures do not load here, so only their order and number are seen.

#include "engine/models/Model.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "game/hud/main/BuildTimer.h"
#include "game/hud/main/GridFootprint.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class TileOverlays : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        Iso::setScale(1);
    }

    static Ref<GridFootprint> footprint(int xTiles, int yTiles) { return make<GridFootprint>(xTiles, yTiles, true); }

    static Ref<Model> arrows(const GridFootprint& footprint) { return refCast<Model>(footprint.getChildAt(0)); }
    static Ref<scene::Container> cells(const GridFootprint& footprint, int look) {
        return refCast<scene::Container>(footprint.getChildAt(1 + look));
    }
};

TEST_F(TileOverlays, TheArrowsLieUnderTheCellsOfEitherLook) {
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{3, 2}}) {
        SCOPED_TRACE(testing::Message() << x << " x " << y);
        const Ref<GridFootprint> shown = footprint(x, y);
        ASSERT_EQ(shown->numChildren(), 3);
        EXPECT_TRUE(arrows(*shown)) << "the arrows are the bottom child";
        EXPECT_EQ(shown->numCells(), x * y);
        EXPECT_EQ(cells(*shown, 1)->numChildren(), x * y);
    }
}

TEST_F(TileOverlays, AShrunkFootprintKeepsItsCellsAndGrowsBackWithTheSameOnes) {
    const Ref<GridFootprint> shown = footprint(4, 4);
    const Ref<scene::DisplayObject> first = cells(*shown, 0)->getChildAt(0);
    const Ref<scene::DisplayObject> last = cells(*shown, 0)->getChildAt(15);
    shown->setWidthHeight(2, 2);
    EXPECT_EQ(shown->numCells(), 4);
    EXPECT_EQ(cells(*shown, 1)->numChildren(), 4);
    shown->setWidthHeight(4, 4);
    EXPECT_EQ(cells(*shown, 0)->getChildAt(0), first);
    EXPECT_EQ(cells(*shown, 0)->getChildAt(15), last);

    shown->setValid(false);
    EXPECT_FALSE(cells(*shown, 0)->visible());
    EXPECT_TRUE(cells(*shown, 1)->visible());
    shown->setShowMoveArrows(false);
    EXPECT_FALSE(arrows(*shown)->visible());
}

// The arrows stand for the footprint's shape; where they stand shows the size they were given.
TEST_F(TileOverlays, TheArrowsFrameTheFootprintWhateverItsShape) {
    struct Case {
        int x;
        int y;
        Point arrows;
        Point lastCell;
    };
    // A cell is 116 x 58 at zoom 1; a picture stands half its size up and left of the point that it marks.
    for (const auto& [x, y, arrowsAt, lastCellAt] :
         {Case{1, 1, {-58, -29}, {-58, -29}}, Case{3, 2, {-29 - 174, -43.5 - 87}, {-58 - 58, -87 - 29}},
          Case{2, 3, {29 - 203, -43.5 - 87}, {58 - 58, -87 - 29}}}) {
        SCOPED_TRACE(testing::Message() << x << " x " << y);
        const Ref<GridFootprint> shown = footprint(x, y);
        EXPECT_DOUBLE_EQ(arrows(*shown)->x(), arrowsAt.x);
        EXPECT_DOUBLE_EQ(arrows(*shown)->y(), arrowsAt.y);
        const Ref<scene::DisplayObject> last = cells(*shown, 0)->getChildAt(x * y - 1);
        EXPECT_DOUBLE_EQ(last->x(), lastCellAt.x);
        EXPECT_DOUBLE_EQ(last->y(), lastCellAt.y);
    }
}

TEST_F(TileOverlays, AFootprintThatWasCleanedUpLaysNothingOut) {
    const Ref<GridFootprint> shown = footprint(2, 2);
    shown->cleanup();
    EXPECT_EQ(shown->numChildren(), 0);
    EXPECT_EQ(shown->numCells(), 0);
    shown->setWidthHeight(3, 3);
    shown->setValid(false);
    shown->qvRender();
    EXPECT_EQ(shown->numCells(), 0);
}

TEST_F(TileOverlays, ABuildTimerFillsFromOnePercentAndEndsWithItsJob) {
    using BM = BuildingManager;
    Iso::setScale(0.5);
    const Ref<Tile> habitat = addBuilding(BM::kBuildingTypeHabitat);
    ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                      {.flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    BM::updateBuildingInfo(*habitat);
    const Ref<BuildTimer> timer = habitat->buildTimer();
    ASSERT_TRUE(timer);
    const double duration = timer->buildingApointmentData()->getDuration();
    ASSERT_GT(duration, 10);
    EXPECT_NEAR(timer->fill(), 0.5 * 0.01, 1e-9) << "a job that has just begun shows 1 % of the bar";
    // The bar is 104 wide at zoom 1, and the progress begins 2 pixels inside it.
    EXPECT_DOUBLE_EQ(timer->getChildAt(1)->x(), -(104 * 0.5 - 4) / 2);

    wait(std::chrono::seconds(toInt(duration / 2)));
    EXPECT_NEAR(timer->fill(), 0.5 * 0.5, 0.02);
    wait(std::chrono::seconds(toInt(duration)));
    EXPECT_FALSE(habitat->buildTimer()) << "the tile ends the timer with its job";
    EXPECT_FALSE(timer->parent());
}

// A job that starts or ends while a bubble shows moves the bubble at once, not at the next round of the buildings: up
// above the job's time while it runs, and back to its own place after.
TEST_F(TileOverlays, ABubbleRisesAboveATimerAsItStartsAndComesBackAsItEnds) {
    using BM = BuildingManager;
    const Ref<Tile> habitat = addBuilding(BM::kBuildingTypeHabitat);
    ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle,
                                      {.flags = BM::kSchedulingFlagIgnoreCosts}),
              BM::kAppointmentErrorNone);
    // Scheduling showed the job's timer at once. It goes, so that it can start again while a bubble shows.
    habitat->endBuildTimer();
    habitat->setInfosByFilename({"collectible_lunar"});
    const Ref<Model> bubble = habitat->infoBackdrops().at(0);
    const double restingTop = bubble->y();

    habitat->displayTimer(BM::getAppointmentData(*habitat, BM::kAppointmentTypeUpgrade, 0));
    const Ref<BuildTimer> timer = habitat->buildTimer();
    ASSERT_TRUE(timer);
    // The backdrop is a bubble's width across and one and a half times that high.
    constexpr double kBubbleHeight = Tile::kTileInfoWidth * 1.5;
    EXPECT_LE(bubble->y() + kBubbleHeight, timer->bounds().y) << "the bubble stands over the time";

    habitat->endBuildTimer();
    EXPECT_DOUBLE_EQ(bubble->y(), restingTop);
    habitat->setInfosByFilename({});
}

}  // namespace
}  // namespace driftkin
