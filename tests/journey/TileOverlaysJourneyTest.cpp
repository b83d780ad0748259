// What floats above a building on the homeworld: its bubbles of what is ready and the timer of its job.

#include "engine/models/Model.h"
#include "engine/objects/Tile.h"
#include "engine/util/Utils.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "game/hud/main/BuildTimer.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "platform/scene/Stage.h"
#include "support/game/Journey.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

/// The first upgrade of a habitat, and some.
constexpr int kEnoughForAnUpgrade = 3000;
/// A while that the player takes to read the bar: long enough for the lunar to stay ready once the upgrade's
/// experience has raised the player's level, and with it the wait before lunar shows.
constexpr int kReadingMillis = 30'000;
constexpr int kHabitatStoreItem = 24;
/// The level from which the store sells the forge, its store item, and lunar for it, the den's upgrade and the two
/// habitats' jobs.
constexpr int kForgeLevel = 7;
constexpr int kForgeStoreItem = 48;
constexpr int kEnoughForFourJobs = 15'000;
/// The bubbles are brought up to date every five seconds.
constexpr int kBubbleRefreshMillis = 6000;

class TileOverlaySizes : public SizedJourney {};

std::string boxText(const Rect& box) {
    return fmt::format("{},{} {}x{}", box.x, box.y, box.width, box.height);
}

// A habitat whose lunar is ready while it is being upgraded shows both its lunar bubble and its upgrade's timer; the
// time stays readable and the bubble whole.
TEST_P(TileOverlaySizes, ABuildingsBubbleAndItsTimerLeaveEachOtherUncovered) {
    start(Save::afterTutorial().withLunar(kEnoughForAnUpgrade));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    // The lunar that comes in while the player reads the habitat's bar waits, as the upgrade holds its beasts.
    tapTile(*habitat);
    runUntil([&habitat] { return BM::isHabitatThresholdMet(*habitat); });
    runFor(kReadingMillis);
    tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    runFor(kBubbleRefreshMillis);
    dismissDialogs();

    const Ref<BuildTimer> timer = habitat->buildTimer();
    ASSERT_TRUE(timer) << "the upgrade shows its timer";
    const std::vector<Ref<Model>> bubbles = habitat->infoBackdrops();
    ASSERT_EQ(bubbles.size(), 1U) << "the lunar bubble is up";
    savePicture(fmt::format("journey-bubble-and-timer-{}x{}", m_StageWidth, m_StageHeight));

    const Ref<scene::Stage> stage = timer->stage();
    ASSERT_TRUE(stage);
    const Rect time = timer->getBounds(&*stage);
    const Rect bubble = bubbles.front()->getBounds(&*stage);
    EXPECT_FALSE(time.intersects(bubble)) << "the timer at " << boxText(time) << ", the bubble at " << boxText(bubble);

    // Once the upgrade is done, the bubble stays, above the building that the upgrade may have made taller.
    waitUntilDone(*habitat);
    ASSERT_FALSE(habitat->buildTimer());
    const std::vector<Ref<Model>> after = habitat->infoBackdrops();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_LE(after.front()->getBounds(&*stage).bottom(), habitat->getMainModel()->getBounds(&*stage).top());
}

// Buildings stand close, and one further back shows higher on the screen: a timer that floated above its own building
// would read as the one of the building behind. Each stands on the top of its own building's picture instead, however
// tall the building: a habitat's upgrade while it is selected, a second habitat's construction, the breeding den's
// breeding and the construction of a forge, whose pictures are of other heights.
TEST_F(Journey, EachBuildTimerStandsOnTheTopOfItsOwnBuilding) {
    startAfterTheTutorialAt(kForgeLevel, kEnoughForFourJobs);
    const Ref<Tile> den = newestBuilding(BM::kBuildingTypeBreeding);
    ASSERT_TRUE(den);
    tapBuilding(BM::kBuildingTypeBreeding).tap("StartBreedingButtonMC").pickParents(0, 1);
    tap(StartBreedingDialog::kBreedButton);
    ASSERT_TRUE(BM::isAppointmentScheduled(*den, BM::kAppointmentTypeBreed));
    tapStoreItem(kForgeStoreItem);
    agreeToACrowdedSpot();
    confirmPlacement();
    const Ref<Tile> forge = newestBuilding(BM::kBuildingTypeCosmicForge);
    ASSERT_TRUE(forge);
    ASSERT_TRUE(BM::isAppointmentScheduled(*forge, BM::kAppointmentTypeConstruction));
    const Ref<Tile> upgraded = newestBuilding(BM::kBuildingTypeHabitat);
    tapTile(*upgraded);
    tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(*upgraded, BM::kAppointmentTypeUpgrade));
    tapStoreItem(kHabitatStoreItem);
    agreeToACrowdedSpot();
    confirmPlacement();
    const Ref<Tile> built = newestBuilding(BM::kBuildingTypeHabitat);
    ASSERT_NE(built, upgraded);
    ASSERT_TRUE(BM::isAppointmentScheduled(*built, BM::kAppointmentTypeConstruction));
    runFor(kBubbleRefreshMillis);
    dismissDialogs();
    tapTile(*upgraded);
    savePicture("journey-timers-on-their-buildings");

    const std::pair<const char*, Ref<Tile>> jobs[] = {
        {"the habitat's upgrade", upgraded},
        {"the habitat's construction", built},
        {"the den's breeding", den},
        {"the forge's construction", forge},
    };
    for (const auto& [job, building] : jobs) {
        SCOPED_TRACE(job);
        const Ref<BuildTimer> timer = building->buildTimer();
        ASSERT_TRUE(timer) << "its job shows a timer";
        const Ref<scene::Stage> stage = timer->stage();
        ASSERT_TRUE(stage);
        // The bar is the timer's first child, and the time rests on it.
        const Rect bar = timer->getChildAt(0)->getBounds(&*stage);
        const Rect art = building->getMainModel()->getBounds(&*stage);
        EXPECT_GE(bar.bottom(), art.top())
            << "the bar at " << boxText(bar) << " floats above the building at " << boxText(art);
        EXPECT_LE(bar.top(), art.top() + bar.height / 2)
            << "the bar at " << boxText(bar) << " sinks into the building at " << boxText(art);
        EXPECT_NEAR(bar.center().x, art.center().x, art.width / 2) << "the bar stands over the building";
    }
}

/// Whether the object and every one above it on the GPU stage are shown.
bool shownOnStage(const scene::DisplayObject& object) {
    for (const scene::DisplayObject* at = &object; at; at = at->parent().get()) {
        if (!at->visible() || at->alpha() <= 0) return false;
    }
    return true;
}

Point middleOf(const Rect& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

// The homeworld scrolls under the HUD. A build timer that comes under one of the bars at the top would read as a line
// of that bar ("Full in 04m" over "50m 09s"), so it stays hidden there until the player moves it clear.
TEST_P(TileOverlaySizes, ABuildTimerUnderABarOfTheHudHidesUntilItIsClearOfIt) {
    start(Save::afterTutorial().withLunar(kEnoughForAnUpgrade));
    const Ref<Tile> habitat = newestBuilding(BM::kBuildingTypeHabitat);
    tapTile(*habitat);
    tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    runFor(kBubbleRefreshMillis);
    dismissDialogs();
    const Ref<BuildTimer> timer = habitat->buildTimer();
    ASSERT_TRUE(timer) << "the upgrade shows its timer";
    const Ref<scene::Stage> stage = timer->stage();
    ASSERT_TRUE(stage);
    ASSERT_TRUE(shownOnStage(*timer));
    const Point below = middleOf(timer->getBounds(&*stage));

    const auto fuelBar = Utils::getChildByName(Game::getInstance()->m_MainHud->getDisplay(), "fuelbar");
    ASSERT_TRUE(fuelBar);
    const Point bar = middleOf(fuelBar->getBounds(nullptr));
    drag(below, bar);
    const Rect moved = timer->getBounds(&*stage);
    ASSERT_TRUE(moved.intersects(fuelBar->getBounds(nullptr)))
        << "the drag brought the timer under the fuel bar: " << boxText(moved);
    EXPECT_FALSE(shownOnStage(*timer)) << "the timer shows under the fuel bar at " << boxText(moved);
    savePicture(fmt::format("journey-timer-under-the-bar-{}x{}", m_StageWidth, m_StageHeight));

    // Back down, by a drag over the open homeworld in the middle of the screen.
    const Point back = below - bar;
    const Point middle{m_StageWidth / 2.0, m_StageHeight / 2.0};
    drag(middle - back * 0.5, middle + back * 0.5);
    EXPECT_TRUE(shownOnStage(*timer)) << "the timer stays hidden at " << boxText(timer->getBounds(&*stage));
}

INSTANTIATE_TEST_SUITE_P(Windows, TileOverlaySizes, kWindowSizes, windowSizeName);

}  // namespace
}  // namespace driftkin::test
