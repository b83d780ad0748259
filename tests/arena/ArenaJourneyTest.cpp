// In the whole game, by taps alone: the arena bought and built on the homeworld, and the leaderboards from the main
// HUD, filled by the real server.

#include "engine/objects/Tile.h"
#include "game/hud/HudValueNames.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/social/PlayerInfoVO.h"
#include "server/core/Players.h"
#include "server/saves/SaveStore.h"
#include "support/game/Alliances.h"
#include "support/game/Journey.h"
#include "support/game/TopBars.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

constexpr int kArenaStoreItem = 46;
constexpr int kArenaLevel = 6;
constexpr int kArenaLunar = 9000;

TEST_F(Journey, BesideTheThreeHabitatsThatTheStoreSellsTheArenaFindsRoomOnTheMainIsland) {
    // Five more beasts after the tutorial fill the first habitat and make the player buy the store's other two.
    start(Save::afterTutorial().withLunar(10000).withStarterKin(5, 25));
    ASSERT_EQ(Player::player->getBuildingTiles(BuildingConstants::kBuildingTypeHabitat).size(), 3U);
    const std::int64_t me = Player::player->playerID;
    onServer([me](server::Context& context) {
        context.saves.setFields(me, {}, ValueMap{{"level", kArenaLevel}});
        context.players.requireReload(me);
    });
    wait(std::chrono::seconds(2));
    restart();
    Player::player->setCurrency(kArenaLunar);
    buyBuilding(kArenaStoreItem);
    savePicture("journey-arena-built");
    const Ref<Tile> arena = newestBuilding(BuildingConstants::kBuildingTypeArena);
    for (const Ref<Tile>& other : Player::player->getBuildingTiles()) {
        if (other == arena) continue;
        const bool apart = arena->pos.col() - arena->xTiles() >= other->pos.col() ||
                           other->pos.col() - other->xTiles() >= arena->pos.col() ||
                           arena->pos.row() - arena->yTiles() >= other->pos.row() ||
                           other->pos.row() - other->yTiles() >= arena->pos.row();
        EXPECT_TRUE(apart) << "the arena stands clear of building " << other->luid();
    }
}

/// Opens the leaderboards from the HUD and gives the list of players once its rows have come.
LeaderboardsPlayerScrollCollection* openPlayersBoard(Journey& journey, Ref<LeaderboardsDialog>& dialog) {
    journey.tap("leaderboardBtn");
    dialog = DialogManager::getDialogByType<LeaderboardsDialog>();
    if (!dialog) return nullptr;
    journey.wait(std::chrono::seconds(1));
    return &dialog->child<LeaderboardsPlayerScrollCollection>(LeaderboardsPlayerScrollCollection::kSymbol);
}

TEST_F(Journey, TheLeaderboardsOpenFromTheHudAndListTheStoredPlayers) {
    start(Save::afterTutorial());
    Ref<LeaderboardsDialog> dialog;
    const auto* board = openPlayersBoard(*this, dialog);
    ASSERT_TRUE(board);
    const auto& players = *board;
    EXPECT_GE(players.rowCount(), 1U) << "the player is among the stored players";
    savePicture("journey-leaderboards");
    tap("TournamentsButtonMC").tap("legendary");
    EXPECT_EQ(dialog->m_LeaderboardState, LeaderboardsDialog::kLeaderboardTournaments);
    tap("RefreshButtonMC");
    wait(std::chrono::seconds(2));
    EXPECT_FALSE(dialog->isClosed());
}

TEST_F(Journey, ANameGivenAfterTheBoardsWereFetchedStandsOnThePlayersOwnRow) {
    // The boards come while the game loads, when the player has no name yet.
    start(Save::afterTutorial());
    tap("ChatButton");
    ASSERT_TRUE(DialogManager::getDialogByType<SetPlayerNameDialog>()) << "the chat asks for a name first";
    type(SetPlayerNameDialog::kInput, "Bramblewick").tap(SetPlayerNameDialog::kConfirmButton);
    settle();
    wait(std::chrono::seconds(1));
    Ref<LeaderboardsDialog> dialog;
    const auto* board = openPlayersBoard(*this, dialog);
    ASSERT_TRUE(board);
    const auto& players = *board;
    Ref<LeaderboardPlayerObject> own;
    for (const auto& row : players.rows()) {
        const auto widget = players.rowWidget<LeaderboardPlayerObject>(*row);
        const auto record = widget ? widget->getObject<PlayerInfoVO>(HudValueNames::kValueFriend) : nullptr;
        if (record && record->m_Id == Player::player->playerID) own = widget;
    }
    ASSERT_TRUE(own) << "the player is among the stored players";
    savePicture("journey-leaderboards-own-name");
    EXPECT_EQ(own->child<HudText>("playerName").textField().text(), "Bramblewick");
}

// The boards come while the game loads; the medals of an alliance's members move on meanwhile, as the server's own
// players raid. Opening the boards later shows the alliances as they stand then, as the players' tab does.
TEST_F(Journey, TheAlliancesTabShowsTheSumsOfWhenTheBoardsWereOpened) {
    const std::int64_t ann = addPlayer("Ann", ValueMap{{"medals", 500}});
    const std::int64_t bob = addPlayer("Bob", ValueMap{{"medals", 90}});
    const std::int64_t reef = alliances::foundId(*this, ann, "Reef");
    alliances::join(*this, reef, bob);
    start(Save::afterTutorial());
    onServer([ann](server::Context& context) { context.saves.setFields(ann, {}, ValueMap{{"medals", 475}}); });

    Ref<LeaderboardsDialog> dialog;
    ASSERT_TRUE(openPlayersBoard(*this, dialog));
    tap("AlliancesButtonMC");
    const auto& list =
        dialog->child<LeaderboardsAllianceScrollCollection>(LeaderboardsAllianceScrollCollection::kSymbol);
    std::string shown;
    for (const auto& row : list.rows()) {
        const auto widget = list.rowWidget<LeaderboardAllianceObject>(*row);
        if (widget && widget->child<HudText>("allianceName").textField().text() == "Reef")
            shown = widget->child<HudText>("shownValue").textField().text();
    }
    savePicture("journey-leaderboards-alliances");
    EXPECT_EQ(shown, "565") << "Ann's 475 and Bob's 90, not the 590 of when the game loaded";
}

class LeaderboardsSizes : public SizedJourney {};

// The leaderboards' window stands below the bars along the top, which stay in view around it, dimmed.
TEST_P(LeaderboardsSizes, TheLeaderboardsWindowLeavesTheBarsAlongTheTopInView) {
    start(Save::afterTutorial());
    Ref<LeaderboardsDialog> dialog;
    ASSERT_TRUE(openPlayersBoard(*this, dialog));
    savePicture(fmt::format("journey-leaderboards-{}x{}", m_StageWidth, m_StageHeight));
    expectTheBarsAlongTheTopInView(*dialog);
    for (const char* tab : {"AlliancesButtonMC", "TournamentsButtonMC"}) {
        tap(tab);
        savePicture(fmt::format("journey-leaderboards-{}-{}x{}", tab, m_StageWidth, m_StageHeight));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LeaderboardsSizes, kWindowSizes, windowSizeName);

}  // namespace
}  // namespace driftkin::test
