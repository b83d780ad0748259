// Two hours of play, round after round of the same visits to the homeworld's screens and to those of playing against
// others that a player alone can open (the leaderboards and a player's profile from them, the chat, the battle log,
// the alliance screen and its search, the arena), must end with no more living objects, textures among them, than
// the first ten minutes left: what grows from round to round is left behind. Before the rounds the player grows
// enough to raid, repairs the comm tower and builds the arena; the rounds buy and breed nothing, so the player's own
// possessions do not grow, and no class is allowed to. Every few rounds the player's data is loaded afresh.

#include <numeric>

#include "engine/objects/Tile.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceListPanels.h"
#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingDataVO.h"
#include "platform/codec/Image.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/scene/Texture.h"
#include "platform/scene/gpu/Renderer.h"
#include "server/core/Call.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using namespace journey;
using namespace std::chrono_literals;

constexpr auto kFirstCount = 10min;
constexpr auto kPlayed = 2h;
constexpr auto kLookAtAScreen = 2s;
constexpr auto kRestBetweenRounds = 30s;
/// Now and then the player's data is loaded afresh, as when the server asks for it.
constexpr int kRoundsBetweenReloads = 4;

/// Buttons of the homeworld's HUD whose screens a player looks at and leaves with the back key.
constexpr const char* kHudButtons[] = {"ShopButtonMC", "AchievementsButtonMC", "OptionsButtonMC", "FriendsButtonMC",
                                       "AttackButtonMC"};
constexpr const char* kBuildings[] = {
    BuildingConstants::kBuildingTypeBreeding, BuildingConstants::kBuildingTypeIncubation,
    BuildingConstants::kBuildingTypeHabitat, BuildingConstants::kBuildingTypeSpaceShip};
/// The level at which raids, and the arena in the store, open.
constexpr int kLevelOfRaids = 6;
/// The comm tower's repair, the arena and its repair, and some.
constexpr int kEnoughForTowerAndArena = 20'000;
constexpr int kArenaStoreItem = 46;

void pressBack() {
    Application& application = Application::current();
    application.keyDown({.keyCode = display::kKeyEscape});
    Journey::frame();
    application.keyUp({.keyCode = display::kKeyEscape});
    Journey::runFor(kTapPauseMillis);
}

/// A look at the screen: the picture is drawn as the window would draw it, with the textures that it needs.
void look() {
    Journey::current().wait(kLookAtAScreen);
    Application::current().screenshot();
}

/// Back to the bare homeworld, as a player finds it after they have closed what stands on it.
void backHome() {
    for (int press = 0; press < kMostDismissedDialogs && (DialogManager::hasDialog() || !Journey::playing()); ++press) {
        pressBack();
    }
    Journey::current().wait(kLookAtAScreen);
}

/// Back to the bare homeworld, with no building's action bar over the HUD's buttons.
void backToTheHud() {
    backHome();
    Journey::current().putTheActionBarAway();
}

/// The leaderboards from the HUD, the profile of the player on the first row, and the tournaments' tab.
void visitTheLeaderboards() {
    backToTheHud();
    Journey& game = Journey::current();
    game.tap("leaderboardBtn");
    look();
    const auto dialog = DialogManager::getDialogByType<LeaderboardsDialog>();
    ASSERT_TRUE(dialog);
    const auto& players =
        dialog->child<LeaderboardsPlayerScrollCollection>(LeaderboardsPlayerScrollCollection::kSymbol);
    ASSERT_GE(players.rowCount(), 1U) << "the server's own players are on the board";
    Journey::tap(*players.rowWidget<LeaderboardPlayerObject>(*players.rows()[0]));
    look();
    EXPECT_NE(DialogManager::getActive(), dialog) << "the profile stands in front";
    pressBack();
    game.tap("TournamentsButtonMC");
    look();
}

/// The chat window, which the back key slides away again.
void visitTheChat() {
    backToTheHud();
    Journey& game = Journey::current();
    game.tap("ChatButton");
    if (DialogManager::getDialogByType<SetPlayerNameDialog>()) {
        game.type(SetPlayerNameDialog::kInput, "Wren").tap(SetPlayerNameDialog::kConfirmButton);
    }
    look();
    EXPECT_TRUE(journey::mainHud()->child<ChatWindow>(ChatWindow::kSymbol).isExtended());
}

/// The battle log, from the campaign map.
void visitTheBattleLog() {
    backToTheHud();
    Journey::current().tap("AttackButtonMC").readNotices().tap("BattleLogButtonMC");
    look();
    EXPECT_TRUE(DialogManager::getDialogByType<InboxDialog>());
}

/// The alliance screen from the comm tower, and its search for alliances by name.
void visitTheAlliances() {
    backHome();
    Journey& game = Journey::current();
    game.tapBuilding(BuildingConstants::kBuildingTypeCommTower).tap("AllianceButtonMC");
    look();
    ASSERT_TRUE(DialogManager::getDialogByType<AllianceDialog>());
    game.tap(AllianceDialog::kSearchTab).type(SearchAlliancesPanel::kInput, "Star");
    game.tap(SearchAlliancesPanel::kSearchButton);
    look();
}

/// The arena's window from its building.
void visitTheArena() {
    backHome();
    Journey::current().tapBuilding(BuildingConstants::kBuildingTypeArena).tap("ArenaButtonMC");
    look();
    EXPECT_TRUE(DialogManager::getDialogByType<TournamentDialog>());
}

/// One visit to every screen of `kHudButtons`, to a few buildings and to the screens of playing against others, with
/// a drag over the homeworld, then a rest and, every few rounds, a reload.
void playARound(int round) {
    for (const char* button : kHudButtons) {
        backHome();
        Journey::current().tap(button);
        look();
    }
    for (const char* building : kBuildings) {
        backHome();
        Journey::current().tapBuilding(building);
        look();
    }
    visitTheLeaderboards();
    visitTheChat();
    visitTheBattleLog();
    visitTheAlliances();
    visitTheArena();
    backHome();
    Journey::drag({300, 500}, {700, 300});
    Journey::drag({700, 300}, {300, 500});
    backHome();
    Journey::current().wait(kRestBetweenRounds);
    if (round % kRoundsBetweenReloads == kRoundsBetweenReloads - 1) Journey::current().restart();
}

constexpr char kGpuTextures[] = "textures on the GPU";

/// Living objects by class, on the bare homeworld once what the last round started has settled, and the textures that
/// the renderer holds once it has drawn it.
std::map<std::string, int> countAtHome() {
    backHome();
    Journey::settle();
    look();
    auto census = Object::census();
    census[kGpuTextures] = static_cast<int>(scene::Renderer::shared().textureCount());
    return census;
}

/// The player grows enough to raid and to buy the arena, and has a name that others see; the comm tower is repaired
/// and the arena built and repaired.
void growUp(Journey& game) {
    const std::int64_t id = Player::player->playerID;
    game.onServer([id](server::Context& context) {
        context.saves.setFields(id, {}, ValueMap{{"level", kLevelOfRaids}});
        context.players.setName(id, "Wren");
    });
    game.restart();
    const Ref<Tile> tower = Journey::newestBuilding(BuildingConstants::kBuildingTypeCommTower);
    ASSERT_TRUE(tower);
    if (tower->buildingData()->upgrade() == 0) game.upgradeBuilding(*tower);
    // The arena, too, stands broken until its first upgrade, which costs more than the vaults of a young player hold
    // beside the arena's price: the lunar is filled up again in between.
    game.buyBuilding(kArenaStoreItem);
    Player::player->setCurrency(Player::player->getMaxCurrency());
    game.upgradeBuilding(*Journey::newestBuilding(BuildingConstants::kBuildingTypeArena));
    game.dismissDialogs();
}

TEST_F(Journey, LongPlayForTwoHoursLeavesNoMoreLivingObjectsOrTexturesThanTheFirstTenMinutes) {
    start(Save::afterTutorial().withLunar(kEnoughForTowerAndArena));
    growUp(*this);
    const std::int64_t began = Clock::millis();
    const auto playedFor = [began] { return std::chrono::milliseconds(Clock::millis() - began); };
    int rounds = 0;
    for (; playedFor() < kFirstCount; ++rounds) playARound(rounds);
    const auto first = countAtHome();
    const int roundsFirst = rounds;
    for (; playedFor() < kPlayed; ++rounds) playARound(rounds);
    const auto last = countAtHome();

    std::vector<std::string> grown;
    for (const auto& [name, count] : last) {
        const auto before = first.find(name);
        const int was = before == first.end() ? 0 : before->second;
        if (count > was) grown.push_back(fmt::format("{}: {} -> {}", name, was, count));
    }
    EXPECT_THAT(grown, testing::IsEmpty());
    EXPECT_GT(rounds, 2 * roundsFirst) << "the rounds went on for the two hours";
    const auto total = [](const std::map<std::string, int>& census) {
        return std::accumulate(census.begin(), census.end(), 0,
                               [](int sum, const auto& item) { return sum + item.second; });
    };
    fmt::print(
        "{} rounds, {} of them in the first ten minutes; {} living objects then, {} at the end, of them {} and {} "
        "textures; {} and {} textures on the GPU\n",
        rounds, roundsFirst, total(first), total(last), first.at("Texture"), last.at("Texture"), first.at(kGpuTextures),
        last.at(kGpuTextures));
}

// A journey draws only when it asks for a picture, so the pixels of the art that it has not drawn are let go only as
// the window's frames let them go after their picture: without that, long runs hold every one of them.
TEST_F(Journey, AJourneysFramesLetThePixelsOfUndrawnArtGoAsTheWindowsFramesDo) {
    start(Save::afterTutorial());
    const auto file = std::make_shared<const Bytes>(encodePng(driftkin::Image::filled(2, 2, 0xFF336699)));
    const Ref<scene::Texture> waiting = scene::Texture::fromDecoded(decodeImage(*file), file);
    ASSERT_TRUE(waiting->surface()->pixels);
    wait(10s);
    EXPECT_FALSE(waiting->surface()->pixels);
}

}  // namespace
}  // namespace driftkin::test
