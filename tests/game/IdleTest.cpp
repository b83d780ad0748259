/*
 * Hands checkForIdle explicit times, measured against a last input at 1000 ms, and reads the
 * outcome from GameLoader's static error flags.
 */
#include "engine/input/InputManager.h"
#include "game/GameLoader.h"
#include "game/screen/Game.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

// The flags are compared as a whole, so a further flag beside these two would fail the test.
constexpr int kSessionAndAlert = GameLoader::kFlagsUserModal | GameLoader::kFlagsNeedSessionData;

TEST(Idle, MoreThanFiveMinutesWithoutInputReconnectsWithTheIdleMessage) {
    const auto game = make<Game>();
    InputManager::setLastEventTime(1000);
    game->checkForIdle(1000 + Game::kIdleTimeMilliseconds);
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNoError) << "exactly five minutes is not yet idle";
    game->checkForIdle(1000 + Game::kIdleTimeMilliseconds + 1);
    EXPECT_EQ(GameLoader::errorFlags(), kSessionAndAlert);
}

TEST(Idle, ADesktopGameIsActiveUntilItIsSentAway) {
    EXPECT_TRUE(Game::IsActive());
}

}  // namespace
}  // namespace driftkin
