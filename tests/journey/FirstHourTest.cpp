// A new player who only ever taps where the game points must reach the end of the tutorial, the first planet won,
// without a dead end.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObject.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

void expectTheTutorialDone(int starter) {
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_TRUE(TutorialManager::canSeeAttackButton());
    EXPECT_GE(Player::player->pets.size(), 2U) << "the starter and the beast from the won egg";
    ASSERT_FALSE(Player::player->pets.empty());
    EXPECT_EQ(Player::player->pets.front()->tag->id, starter);
}

class FirstHour : public Journey, public testing::WithParamInterface<int> {};

TEST_P(FirstHour, ANewPlayerTappingOnlyWhereTheGamePointsFinishesTheTutorial) {
    playTheFirstTutorial(GetParam());
    expectTheTutorialDone(GetParam());
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartAtEachStep) {
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, true);
    expectTheTutorialDone(starter);
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartOnTheFirstVictory) {
    // The game is closed while the victory is on the screen, with the won egg not yet dealt with.
    bool restarted = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&restarted] {
        if (restarted || Game::gameMode() != GAME_MODE_END_OF_BATTLE || !Player::player->hasBattleEgg()) return;
        Journey::reloadFromTheServer();
        restarted = true;
    });
    EXPECT_TRUE(restarted);
    expectTheTutorialDone(starter);
}

TEST_F(Journey, APlayerOutOfFuelInTheTutorialIsShownTheWayOn) {
    // The tank runs dry as the last lesson begins, as after a few lost battles.
    constexpr int kFirstPlanet = 386;
    bool drained = false;
    bool offered = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        if (!drained && TutorialManager::currentTutorialId() == TutorialManager::kTutorialLAST) {
            Player::player->setFuel(0);
            drained = true;
        }
        const auto dialog = refCast<PurchaseFuelFromBattleDialog>(DialogManager::getActive());
        if (!dialog || offered) return;
        offered = true;
        // The arrow leads out of the purchase, once the player has had a look at it, and the player waits for the
        // fuel to come back.
        Journey::runFor(1000);
        const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
        Journey::savePicture("out-of-fuel");
        ASSERT_TRUE(target) << "the arrow shows the way out of the fuel purchase";
        EXPECT_TRUE(dialog->getDisplayAsContainer()->contains(*target));
        const int cost = CampaignManager::getCampaignPlanetTagById(kFirstPlanet)->getBattleFuelCost();
        Journey::runUntil([cost] { return Player::player->getFuelInt() >= cost; });
    });
    EXPECT_TRUE(offered) << "the fuel purchase was offered";
    expectTheTutorialDone(starter);
}

INSTANTIATE_TEST_SUITE_P(EveryStarter, FirstHour, testing::ValuesIn(MonsterTag::STARTER_PET_IDS));

}  // namespace
}  // namespace driftkin::test
