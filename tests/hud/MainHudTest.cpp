// The homeworld HUD on the packed layout: its bars before and after dust is unlocked, and its buttons.

#include "engine/tags/MonsterTag.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

// Holds the HUD under test, which is null until the test makes it.
class MainHudOnStage : public RulesTest {
protected:
    // Looks among the HUD's own children by instance name; the tests assert the result before
    // using it.
    Ref<display::DisplayObject> bar(const char* name) const {
        return hud->getDisplayAsContainer()->getChildByName(name);
    }

    void redraw() {
        hud->updateDisplay();
        frames();
    }

    void TearDown() override {
        // The HUD goes before the rules fixture that it stands on. A test that failed early may
        // not have made one.
        if (hud) hud->cleanup();
        frames();
        RulesTest::TearDown();
    }

    Ref<MainHud> hud;
};

TEST_F(MainHudOnStage, TheStargemAndFuelBarsStandInTheTopRowUntilDustIsUnlockedAndBelowItAfterwards) {
    player().m_PlayerDataLoaded = true;
    // A negative amount stands for dust that is still locked; 0, set further down, is unlocked
    // dust with nothing in store.
    save().setDust(-1);
    hud = make<MainHud>();
    stage->addChild(hud->getDisplay());
    redraw();
    // The second pass must change nothing: a layout that shifted the bars from where they stand,
    // instead of from a fixed place, would move them twice.
    redraw();

    const auto coin = bar("coinbar");
    const auto dust = bar("dustBar");
    const auto gems = bar("gembar");
    const auto fuel = bar("fuelbar");
    ASSERT_TRUE(coin && dust && gems && fuel);
    EXPECT_FALSE(dust->visible());
    for (const auto& other : {gems, fuel}) {
        EXPECT_EQ(other->y(), coin->y()) << other->name();
        // Bounds are taken in stage coordinates, so that the bars are compared in one common
        // space.
        EXPECT_FALSE(other->getBounds(&*stage).intersects(coin->getBounds(&*stage))) << other->name();
    }
    savePicture("main-hud-bars-without-dust");

    player().setDust(0);
    redraw();
    EXPECT_TRUE(dust->visible());
    EXPECT_EQ(dust->y(), coin->y());
    // The lower row is offset by whole pixels: under a dust bar 52.8 high the bars would move down
    // by 52.
    const double h = std::trunc(dust->height());
    for (const auto& other : {gems, fuel}) {
        EXPECT_EQ(other->y(), coin->y() + h) << other->name();
        for (const auto& top : {coin, dust}) {
            EXPECT_FALSE(other->getBounds(&*stage).intersects(top->getBounds(&*stage)))
                << other->name() << " covers " << top->name();
        }
    }
    savePicture("main-hud-bars-with-dust");

    // Back to locked dust (as on a reload of an earlier save), they rise again: the layout never drifts.
    save().setDust(-1);
    redraw();
    EXPECT_FALSE(dust->visible());
    EXPECT_EQ(gems->y(), coin->y());
    EXPECT_EQ(fuel->y(), coin->y());
}

TEST_F(MainHudOnStage, TheCampaignButtonHandsOverAWaitingBattleEggRatherThanOpeningTheMap) {
    hud = make<MainHud>();
    stage->addChild(hud->getDisplay());
    frames();
    player().addEggToBattleEggQueue(MonsterTag::STARTER_PET_IDS.front());
    const auto button = hud->findChild<ButtonElement>("AttackButtonMC");
    ASSERT_TRUE(button);
    // Fires the button directly, without a pointer, so this checks what the button does and not
    // whether it can be reached.
    button->trigger();
    frames();
    const auto& queued = DialogManager::queuedDialogs();
    EXPECT_TRUE(
        std::ranges::any_of(queued, [](const Ref<Dialog>& d) { return refCast<NewBattleEggDialog>(d) != nullptr; }));
    // The queue belongs to the manager's static state rather than to this fixture, so the test
    // empties it itself.
    DialogManager::closeAll();
    frames();
}

// The words of the egg's window say that the player can fight on while the egg waits: keeping it in the cargo from
// the campaign button goes on to the map.
TEST_F(MainHudOnStage, KeepingAWaitingEggInTheCargoGoesOnToTheMap) {
    hud = make<MainHud>();
    stage->addChild(hud->getDisplay());
    frames();
    // Without an incubator the egg cannot be placed, which is the case that the window's text and
    // its cargo button are checked for below.
    ASSERT_TRUE(player().getBuildingTiles(BuildingManager::kBuildingTypeIncubation).empty());
    player().addEggToBattleEggQueue(MonsterTag::STARTER_PET_IDS.front());
    CampaignPlanetsScrollMap::preloadPlanets();
    // Starts from the play mode, so that finding the map mode at the end shows a real change.
    Game::forceSetGameMode(GameMode::GAME_MODE_PLAY);
    hud->findChild<ButtonElement>("AttackButtonMC")->trigger();
    frames();
    Ref<NewBattleEggDialog> egg;
    for (const auto& dialog : DialogManager::queuedDialogs())
        if (const auto found = refCast<NewBattleEggDialog>(dialog)) egg = found;
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->child<HudText>(NewBattleEggDialog::kInfoText).getText(),
              LocalizationManager::msg("battle_egg_no_incubator"));
    const auto keep = egg->findChild<ButtonElement>(NewBattleEggDialog::kSendToCargoButton);
    ASSERT_TRUE(keep && keep->getDisplay()->visible()) << "the way on is offered";
    keep->trigger();
    // The way to the map takes more than one frame.
    frames(20);
    EXPECT_EQ(Game::gameMode(), GameMode::GAME_MODE_MAP);
    EXPECT_TRUE(CampaignManager::s_CampaignHud);
    // Going on to the map must not use up the egg or drop it from the queue.
    EXPECT_TRUE(player().hasBattleEgg()) << "the egg still waits";
    DialogManager::closeAll();
    frames();
    // The mode is static too and would otherwise stay on the map after this test.
    Game::forceSetGameMode(GameMode::GAME_MODE_INIT);
}

}  // namespace
}  // namespace driftkin::test
