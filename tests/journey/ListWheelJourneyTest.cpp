// On a desktop, by the mouse: the wheel over a list scrolls the list, not the world behind it.

#include "engine/playfield/Playfield.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/dialog/missions/AchievementScrollCollection.h"
#include "game/hud/dialog/missions/AchievementsDialog.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/store/StoreManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

/// Where the item added last to the list stands on the stage.
Point firstItemOf(const ScrollCollection& list) {
    const auto holder = list.getDragObjectAsContainer();
    if (!holder || holder->numChildren() == 0) throw std::runtime_error("the list has no items");
    return holder->getChildAt(holder->numChildren() - 1)->localToGlobal({});
}

Point middleOf(const Rect& area) {
    return {area.x + area.width / 2, area.y + area.height / 2};
}

/// Turns the wheel towards the player over the list, then back, and says how far its first item went each way.
std::pair<Point, Point> wheelOver(const ScrollCollection& list) {
    const Point at = middleOf(list.getMaskRectangle());
    const Point before = firstItemOf(list);
    Journey::wheel(at, -1);
    const Point down = firstItemOf(list);
    Journey::wheel(at, 1);
    return {down - before, firstItemOf(list) - before};
}

TEST_F(Journey, TheWheelScrollsTheMissionsAndTheStoreButNotTheWorld) {
    start(Save::afterTutorial());
    const double zoom = Playfield::getInstance()->zoomFactor();

    tap(*Game::getInstance()->m_MainHud->findChild("AchievementsButtonMC"));
    const auto missions = DialogManager::getDialogByType<AchievementsDialog>();
    ASSERT_TRUE(missions);
    readNotices().tap(AchievementsDialog::kAllTab);
    const auto [missionsDown, missionsBack] = wheelOver(missions->list());
    EXPECT_LT(missionsDown.y, 0) << "a turn towards the player shows the missions further down";
    EXPECT_EQ(missionsBack, Point{}) << "a turn away brings the list back to its start";
    dismissDialogs();

    tap(*Game::getInstance()->m_MainHud->findChild("ShopButtonMC"));
    const auto store = DialogManager::getDialogByType<StoreDialog>();
    ASSERT_TRUE(store);
    tap(store->child(StoreManager::kTabBuildings));
    const auto [storeDown, storeBack] = wheelOver(*store->storeItems());
    EXPECT_LT(storeDown.x, 0) << "the store's cards move to the left";
    EXPECT_EQ(storeBack, Point{});
    savePicture("journey-store-wheel");

    EXPECT_EQ(Playfield::getInstance()->zoomFactor(), zoom);
}

TEST_F(Journey, TheWheelScrollsTheCampaignMapBetweenItsEnds) {
    start(Save::afterTutorial());
    dismissDialogs();
    tap("AttackButtonMC");
    runUntil([] { return CampaignManager::s_CampaignPlanets != nullptr; });
    runFor(1000);
    readNotices();
    const Ref<CampaignPlanetsScrollMap> map = CampaignManager::s_CampaignPlanets;
    const Point middle{kStageWidth / 2.0, kStageHeight / 2.0};
    Journey::drag(middle, {middle.x, middle.y + 20000});  // to the top of the map
    runFor(1500);
    ASSERT_EQ(map->scrollPosition(), 0);

    // A turn moves the map by about a step: it comes to rest where neither band cuts a planet's label.
    const double step = CampaignPlanetsScrollMap::kWheelStep;
    Journey::wheel(middle, -1);
    EXPECT_LT(map->scrollPosition(), 0) << "a turn towards the player shows the planets further down";
    EXPECT_NEAR(map->scrollPosition(), -step, step / 2);
    Journey::wheel(middle, 1);
    EXPECT_EQ(map->scrollPosition(), 0);
    Journey::wheel(middle, 1);
    EXPECT_EQ(map->scrollPosition(), 0) << "the top of the map stays where it is";
    Journey::wheel(middle, -1000);
    EXPECT_GE(map->scrollPosition(), -map->bottomLimit()) << "the wheel goes no further than the map's end";
    EXPECT_NEAR(map->scrollPosition(), -map->bottomLimit(), step) << "and comes to rest near it";
}

}  // namespace
}  // namespace driftkin::test
