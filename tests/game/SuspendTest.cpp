#include "game/GameLoader.h"
#include "game/screen/Game.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

constexpr int kNoError = GameLoader::kFlagsNoError;
constexpr int kSession = GameLoader::kFlagsNeedSessionData;

/// A logged-in game screen whose suspend handlers are installed, as on the desktop.
class Suspend : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        game = make<Game>();
        game->addOnSuspendHandlers();
    }

    void awayFor(std::int64_t millis, bool suspended = false) {
        Application::current().deactivate();
        if (suspended) Application::current().suspend();
        Clock::advance(millis);
        Application::current().activate();
    }

    Ref<Game> game;
};

TEST_F(Suspend, SendingTheAppAwayPingsTheServerAndKeepsRunningUntilTheAnswer) {
    Application& application = Application::current();
    application.deactivate();
    EXPECT_FALSE(Game::IsActive());
    EXPECT_TRUE(application.executeInBackground());
    EXPECT_EQ(application.systemIdleMode(), IdleMode::kKeepAwake);
    settle();
    EXPECT_FALSE(application.executeInBackground());
    EXPECT_EQ(application.systemIdleMode(), IdleMode::kNormal);
}

// The cases below go through the store and the tutorials on activation.

TEST_F(Suspend, ABattleLeftForTenSecondsNeedsANewSession) {
    Game::forceSetGameMode(GAME_MODE_BATTLE);
    awayFor(Game::kDeactivateMilliseconds - 1000);
    EXPECT_TRUE(Game::IsActive());
    EXPECT_EQ(GameLoader::errorFlags(), kNoError);
    awayFor(Game::kDeactivateMilliseconds);
    EXPECT_EQ(GameLoader::errorFlags(), kSession);
}

TEST_F(Suspend, OnTheHomeworldOnlyASuspensionNeedsANewSession) {
    Game::forceSetGameMode(GAME_MODE_PLAY);
    awayFor(3'600'000);
    EXPECT_EQ(GameLoader::errorFlags(), kNoError);
    awayFor(1000, true);
    EXPECT_EQ(GameLoader::errorFlags(), kSession);
}

}  // namespace
}  // namespace driftkin
