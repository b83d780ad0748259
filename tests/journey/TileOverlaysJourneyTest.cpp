// What floats above a building on the homeworld: its bubbles of what is ready and the timer of its job.

#include "engine/models/Model.h"
#include "engine/objects/Tile.h"
#include "engine/util/Utils.h"
#include "game/hud/main/BuildTimer.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingManager.h"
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

    // Once the upgrade is done, the bubble comes down to where it stands without a timer.
    waitUntilDone(*habitat);
    ASSERT_FALSE(habitat->buildTimer());
    const std::vector<Ref<Model>> after = habitat->infoBackdrops();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_GT(after.front()->getBounds(&*stage).y, bubble.y);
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
