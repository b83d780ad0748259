// A desktop player leaves the game as desktop games are left: Escape on the homeworld, through the window's own key
// path, asks whether to quit, and Escape again declines. In a battle whose time only the game counts the question holds
// the battle still (a raid goes on behind it, see the raid journeys), and during the tutorial its arrow points at
// nothing while the question stands.

#include <set>

#include "engine/tags/MonsterTag.h"
#include "game/battle/Battle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Events.h"
#include "platform/services/NativeAlert.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr int kFirstPlanet = 386;

TEST_F(Journey, EscapeOnTheHomeworldAsksWhetherToQuitAndEscapeAgainGoesOnPlaying) {
    start(Save::afterTutorial());
    ASSERT_FALSE(DialogManager::hasDialog());
    pressEscape();
    const auto question = refCast<ConfirmationDialog>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("android_quit_game_title"));
    savePicture("journey-quit-question");
    pressEscape();
    EXPECT_FALSE(DialogManager::hasDialog()) << "Escape again is a no";
    EXPECT_TRUE(playing());
    pressEscape();
    EXPECT_TRUE(refCast<ConfirmationDialog>(DialogManager::getActive())) << "and the question can be asked again";
}

TEST_F(Journey, TheTutorialsArrowStandsAsideWhileEscapesQuestionStandsAndComesBackAfterNo) {
    // At each lesson the player presses Escape once, when nothing else would take the key: on the homeworld while the
    // arrow points at a building or a button, in the tutorial's last battle while it points at nothing.
    std::set<int> tried;
    int asked = 0;
    playTheFirstTutorial(MonsterTag::STARTER_PET_IDS.front(), false, [&tried, &asked] {
        const int lesson = TutorialManager::currentTutorialId();
        if (tried.contains(lesson) || DialogManager::getActive()) return;
        const bool pointing = TutorialManager::arrowTargetBox().has_value();
        tried.insert(lesson);
        SCOPED_TRACE(lesson);
        pressEscape();
        // With a building selected, Escape lets it go instead, and the lesson goes on from there.
        if (!refCast<ConfirmationDialog>(DialogManager::getActive())) return;
        ++asked;
        savePicture("journey-quit-question-in-lesson-" + std::to_string(lesson));
        EXPECT_FALSE(TutorialManager::arrowTargetBox()) << "the arrow points while the question stands";
        pressEscape();
        ASSERT_FALSE(DialogManager::getActive()) << "Escape again is a no";
        EXPECT_EQ(TutorialManager::arrowTargetBox().has_value(), pointing) << "the arrow is not as it was after no";
    });
    EXPECT_GE(asked, 3) << "the lessons in which Escape asked";
    EXPECT_TRUE(TutorialManager::finishedTutorial());
}

/// What the battle has come to: every beast's health and the tick of its next attack.
std::vector<double> battleState(const Battle& battle) {
    std::vector<double> state;
    for (const int side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
            if (const auto beast = battle.getMonster(side, position)) {
                state.push_back(beast->getHealth());
                state.push_back(beast->getAttackTime());
            }
        }
    }
    return state;
}

/// From the homeworld after the tutorial, the first battle of the first planet, which fights itself: it moves on every
/// second without a tap.
const Battle& startACampaignBattle() {
    Journey& game = Journey::current();
    game.start(Save::afterTutorial());
    Player::player->setFuel(Player::player->getMaxFuel());
    game.tap("attackBtn");
    Journey::runUntil([] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignPlanets; });
    CampaignPlanetTag& planet = *CampaignManager::getCampaignPlanetTagById(kFirstPlanet);
    CampaignManager::showSelectedPlanet(planet);
    Journey::runUntil([] { return CampaignManager::s_CampaignHud->getMissionMapActive(); });
    Journey::runFor(1500);
    MissionMap& panel = *CampaignManager::s_CampaignHud->missionMap();
    panel.showSelectedMission(planet.m_BattleIds.front(), *panel.markers().front());
    Journey::runFor(500);
    Journey::tap(panel, "StartBattleMC");
    Journey::runUntil([] { return DialogManager::getDialogByType<PvePreBattleDialog>() != nullptr; });
    Journey::runFor(1500);
    Journey::tap(*DialogManager::getDialogByType<PvePreBattleDialog>(), "battleButton");
    Journey::runUntil(
        [] { return Game::gameMode() == GAME_MODE_BATTLE && Game::getInstance()->m_Battle->isStarted(); });
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    Journey::runFor(1000);
    return *Game::getInstance()->m_Battle;
}

TEST_F(Journey, EscapeInABattleHoldsTheBattleWhileItAsksAndNoLetsItGoOn) {
    const Battle& battle = startACampaignBattle();

    pressEscape();
    const auto question = refCast<ConfirmationDialog>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("android_quit_game_title"));
    const std::vector<double> asked = battleState(battle);
    runFor(4000);
    EXPECT_EQ(battleState(battle), asked) << "the battle went on behind the question";
    savePicture("journey-quit-question-in-battle");

    pressEscape();
    EXPECT_FALSE(DialogManager::hasDialog()) << "Escape again is a no";
    runFor(4000);
    EXPECT_NE(battleState(battle), asked) << "after a no the battle goes on";
    EXPECT_EQ(Game::gameMode(), GAME_MODE_BATTLE);
}

// A player who leaves the question standing, away from the desk, comes back to the battle the question held: the idle
// time-out, which would load the game afresh and drop the battle with the fuel it cost, waits for the answer.
TEST_F(Journey, ABattleHeldByTheQuitQuestionOutlastsTheIdleTimeOutAndGoesOnAfterNo) {
    const Battle& battle = startACampaignBattle();
    const Ref<Battle> fought = Game::getInstance()->m_Battle;
    pressEscape();
    const auto question = refCast<ConfirmationDialog>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    const std::vector<double> asked = battleState(battle);
    runFor(static_cast<int>(Game::kIdleTimeMilliseconds) + 60'000);
    const Ref<NativeAlert> alert = NativeAlert::current();
    EXPECT_FALSE(alert) << "the game says: " << (alert ? alert->options().message : "");
    EXPECT_EQ(Game::getInstance()->m_Battle, fought) << "the battle was dropped while the question stood";
    EXPECT_EQ(Game::gameMode(), GAME_MODE_BATTLE);
    EXPECT_TRUE(DialogManager::isActive(*question)) << "something else came in front of the question";
    savePicture("journey-quit-question-after-six-minutes");

    pressEscape();
    EXPECT_FALSE(DialogManager::hasDialog()) << "Escape again is a no";
    runFor(4000);
    EXPECT_NE(battleState(battle), asked) << "after a no the battle goes on";
    EXPECT_EQ(Game::gameMode(), GAME_MODE_BATTLE);
}

}  // namespace
}  // namespace driftkin::test
