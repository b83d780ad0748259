// In the whole game, by taps alone: the leaderboards from the main HUD, filled by the real server.

#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "managers/DialogManager.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

TEST_F(Journey, TheLeaderboardsOpenFromTheHudAndListTheStoredPlayers) {
    start(Save::afterTutorial());
    tap("leaderboardBtn");
    const auto dialog = DialogManager::getDialogByType<LeaderboardsDialog>();
    ASSERT_TRUE(dialog);
    wait(std::chrono::seconds(1));
    const auto& players =
        dialog->child<LeaderboardsPlayerScrollCollection>(LeaderboardsPlayerScrollCollection::kSymbol);
    EXPECT_GE(players.rowCount(), 1U) << "the player is among the stored players";
    savePicture("journey-leaderboards");
    tap("TournamentsButtonMC").tap("legendary");
    EXPECT_EQ(dialog->m_LeaderboardState, LeaderboardsDialog::kLeaderboardTournaments);
    tap("RefreshButtonMC");
    wait(std::chrono::seconds(2));
    EXPECT_FALSE(dialog->isClosed());
}

}  // namespace
}  // namespace driftkin::test
