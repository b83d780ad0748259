#include <thread>

#include "game/GameLoader.h"
#include "game/screen/Game.h"
#include "managers/network/TransactionManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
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

    /// The app keeps running in the background until the server has answered its ping; then the rest of the time
    /// passes at once.
    void awayFor(std::int64_t millis, bool suspended = false) {
        const std::int64_t start = Clock::millis();
        Application::current().deactivate();
        if (suspended) Application::current().suspend();
        settle();
        Clock::advance(std::max<std::int64_t>(0, millis - (Clock::millis() - start)));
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

TEST_F(Suspend, WhatIsPendingIsSentWhileAwayEvenBehindACallUnderWay) {
    TransactionManager::queue(TransactionManager::kNopServiceName);
    TransactionManager::flush();
    Application& application = Application::current();
    application.deactivate();
    // The frame driver rests while the app is away: only the frames of the application run, as when the window closes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (application.executeInBackground() && std::chrono::steady_clock::now() < deadline) {
        RunLoop::turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Clock::advance(kFrameMillis);
        application.runFrame();
    }
    EXPECT_FALSE(application.executeInBackground()) << "the ping was answered";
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
