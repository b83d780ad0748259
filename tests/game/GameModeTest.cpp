/*
 * Exercises the mode and sub-mode setters of Game, its loading progress, its full-screen switch
 * and its queue of delayed calls. The static setters announce through the fixture's own Game,
 * whose listener records the modes. The tests move the clock and walk the queue by hand, so each
 * step decides exactly which calls are due.
 */
#include "engine/events/CustomEvent.h"
#include "engine/input/InputManager.h"
#include "game/screen/Game.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"

namespace driftkin {
namespace {

/// A game screen that is never updated: its statics and its bookkeeping alone.
class GameModes : public testing::Test {
protected:
    void SetUp() override {
        // TimeManager keeps its state from test to test, so it is initialised only if no earlier
        // test has done it.
        if (!TimeManager::inited()) TimeManager::init();
        game = make<Game>();
        game->addEventListener(Game::EVENT_GAME_MODE_CHANGED,
                               [this](CustomEvent& event) { modes.push_back(event.id); });
    }

    Ref<Game> game;
    std::vector<int> modes;
};

TEST_F(GameModes, AChangeIsAnnouncedAndRestartsTheIdleTime) {
    InputManager::setLastEventTime(0);
    Clock::advance(5000);
    Game::forceSetGameMode(GAME_MODE_PLAY);
    EXPECT_THAT(modes, testing::ElementsAre(GAME_MODE_PLAY));
    EXPECT_EQ(InputManager::getLastEventTime(), Clock::millis());

    // The last event time now lies 5000 ms behind the clock, and setting the same mode must leave
    // it there, hence the less-than below.
    Clock::advance(5000);
    Game::setGameMode(GAME_MODE_PLAY);
    EXPECT_THAT(modes, testing::ElementsAre(GAME_MODE_PLAY)) << "the same mode again announces nothing";
    EXPECT_LT(InputManager::getLastEventTime(), Clock::millis());
}

TEST_F(GameModes, NamesAndLoadingModes) {
    EXPECT_EQ(Game::getGameModeString(14), "GAME_MODE_LOADING10");
    EXPECT_EQ(Game::getGameModeString(35), "kGameModePreMap");
    EXPECT_EQ(Game::getGameModeString(0), "GAME_MODE_INIT");
    // 26 and 31 are gaps inside the range of modes, while -1 and 36 lie just outside it; each
    // gives an empty name.
    for (int missing : {-1, 26, 31, 36}) EXPECT_EQ(Game::getGameModeString(missing), "") << missing;
    // Mode 14, the last loading mode, is the upper limit: 15 already counts as not loading.
    for (int mode = 0; mode <= 35; ++mode) {
        EXPECT_EQ(Game::isLoadingMode(static_cast<GameMode>(mode)), mode <= 14) << mode;
    }
}

TEST_F(GameModes, TheSubModeIsAnnouncedOnlyWhenItChanges) {
    int announced = 0;
    game->addEventListener(Game::EVENT_GAME_SUBMODE_CHANGED, [&] { ++announced; });
    // The count of zero holds only if the sub-mode is still the default when the test starts.
    Game::setSubMode(Game::SUBMODE_DEFAULT);
    EXPECT_EQ(announced, 0);
    Game::setSubMode(3);
    Game::setSubMode(3);
    EXPECT_EQ(announced, 1);
}

TEST_F(GameModes, ProgressGrowsToTheCapAndStartsAgain) {
    // 200 steps of 1 go 25 past the cap of 175, so the last 25 change nothing.
    for (int i = 0; i < 200; ++i) game->incLoadingProgress(1);
    EXPECT_EQ(game->getLoadingProgress(), 175);
    game->resetLoadingProgress();
    EXPECT_EQ(game->getLoadingProgress(), 0);
    game->incLoadingProgress(-5);
    EXPECT_EQ(game->getLoadingProgress(), 0) << "it never goes down";
}

TEST_F(GameModes, ADelayedCallRunsWhenItsTimeHasPassedInItsMode) {
    Game::forceSetGameMode(GAME_MODE_PLAY);
    std::vector<std::string> calls;
    Game::queueFunc([&] { calls.push_back("now"); }, 0);
    // This call is due as soon as `now` is, but a call whose mode is not the current one stays
    // queued: it waits through two more walks until the mode becomes the map.
    Game::queueFunc([&] { calls.push_back("map"); }, 0, {.requiredMode = GAME_MODE_MAP});
    Game::queueFunc([&] { calls.push_back("later"); }, 1);
    game->updateFuncQueue();
    EXPECT_THAT(calls, testing::IsEmpty()) << "a delay of 0 waits for the clock to move";

    Clock::advance(1);
    game->updateFuncQueue();
    EXPECT_THAT(calls, testing::ElementsAre("now"));
    Clock::advance(1000);
    game->updateFuncQueue();
    EXPECT_THAT(calls, testing::ElementsAre("now", "later"));
    Game::forceSetGameMode(GAME_MODE_MAP);
    game->updateFuncQueue();
    EXPECT_THAT(calls, testing::ElementsAre("now", "later", "map"));
}

TEST_F(GameModes, ACallQueuedByACallRunsInTheSameWalk) {
    std::vector<int> calls;
    Game::queueFunc(
        [&] {
            calls.push_back(1);
            // A delay of 0 would wait for the clock to move, so -1 makes the inner call due at the
            // same instant. The walk must also reach entries that are added while it runs.
            Game::queueFunc([&] { calls.push_back(2); }, -1);
        },
        0);
    Clock::advance(1);
    game->updateFuncQueue();
    EXPECT_THAT(calls, testing::ElementsAre(1, 2));
}

TEST_F(GameModes, FullScreenSwitchesBackAndForthAndAnnouncesOnlyTheWayIn) {
    Application& application = Application::current();
    // The application outlives the test and fullScreen() is a switch, so the starting state is set
    // here rather than assumed.
    application.setFullScreen(false);
    int announced = 0;
    game->addEventListener(Game::EVENT_FULL_SCREEN, [&announced](Event&) { ++announced; });

    game->fullScreen();
    EXPECT_TRUE(application.fullScreen());
    EXPECT_EQ(announced, 1);
    game->fullScreen();
    EXPECT_FALSE(application.fullScreen());
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace driftkin
