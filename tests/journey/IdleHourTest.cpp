// A player alone on the server leaves the game running: every manager's timers and polls keep asking the server, and
// every answer must be one that the client takes without a complaint.

#include "game/GameLoader.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "platform/services/NativeAlert.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

TEST_F(Journey, ALonePlayerIdlesForAnHourWithoutAnError) {
    constexpr std::int64_t kHour = 60 * 60 * 1000;
    constexpr std::int64_t kStep = 10'000;
    runUntil(&Journey::playing);
    int idleAlerts = 0;
    for (std::int64_t waited = 0; waited < kHour; waited += kStep) {
        runFor(kStep);
        // Nobody touches the screen, so every five minutes the session is renewed after the idle message.
        if (const Ref<NativeAlert> alert = NativeAlert::current()) {
            ASSERT_EQ(alert->options().message, LocalizationManager::msg(Game::kIdleTooLongTag));
            alert->press(0);
            ++idleAlerts;
            runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
        }
        ASSERT_THAT(takeProblems(), testing::IsEmpty()) << "after " << waited / 1000 << " s";
    }
    EXPECT_TRUE(playing());
    EXPECT_GE(idleAlerts, 10) << "the hour passed in play, with the idle time-out running";
}

}  // namespace
}  // namespace driftkin::test
