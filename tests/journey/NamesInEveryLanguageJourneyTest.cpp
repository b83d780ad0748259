// In the whole game, typed as the desktop types them: the player's name, a chat message and an alliance's name in the
// letters of the game's languages are kept as typed, by the game and by the server.

#include "engine/objects/Tile.h"
#include "game/Globals.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/social/ChatMessageVO.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;
using std::chrono::seconds;

/// The comm tower's repair and an alliance's founding, and some.
constexpr int kEnoughForAnAlliance = 60000;

// One session carries all three texts, and the order matters: the chat button brings up the name
// dialog first, so the name is settled before a message can be typed, and the alliance comes last
// because the comm tower has to be working for it.
TEST_F(Journey, NamesAndMessagesKeepTheLettersOfEveryLanguage) {
    start(Save::afterTutorial().withLunar(kEnoughForAnAlliance));
    const Ref<ChatWindow> window = journey::mainHud()->findChild<ChatWindow>(ChatWindow::kSymbol);
    ASSERT_TRUE(window);
    tap("ChatButton");
    ASSERT_TRUE(DialogManager::getDialogByType<SetPlayerNameDialog>()) << "a new player is asked for a name";
    type(SetPlayerNameDialog::kInput, "Zoé Tester");
    savePicture("journey-name-typed");
    tap(SetPlayerNameDialog::kConfirmButton);
    wait(seconds(6));
    EXPECT_EQ(Globals::playerName, "Zoé Tester");

    // Accented Latin, Cyrillic and inverted punctuation stand in one string. Each such letter
    // takes two bytes in UTF-8, so "Zoé" is three letters but four bytes, and a step that cut or
    // filtered by single bytes would change the text.
    const std::string message = "Jürgen: Привет, ¿qué tal? Ça va, João!";
    tap(*window, "input");
    type("input", message);
    tap(*window, "ChatSendButtonMC");
    wait(seconds(6));
    std::vector<std::string> shown;
    for (const auto& each : window->globalChatPanel()->list().shownMessages()) shown.push_back(each->m_Content);
    // ElementsAre with one value also fixes the count: a message shown twice, or another beside
    // it, fails as much as a changed letter.
    EXPECT_THAT(shown, testing::ElementsAre(message));
    savePicture("journey-chat-every-language");
    tap(*window, "closeTab");
    wait(seconds(1));

    const Ref<Tile> tower = newestBuilding(BM::kBuildingTypeCommTower);
    // A tower at upgrade 0 still needs its repair, which part of the starting lunar pays for; one
    // already above that is left as it is.
    if (tower->buildingData()->upgrade() == 0) upgradeBuilding(*tower);
    tapBuilding(BM::kBuildingTypeCommTower);
    tap("AllianceButtonMC");
    wait(seconds(2));
    ASSERT_TRUE(DialogManager::getDialogByType<AllianceDialog>());
    tap(AllianceDialog::kCreateTab);
    type(CreateAlliancePanel::kNameInput, "Анна и Jürgen").type(CreateAlliancePanel::kDescriptionInput, "¡Hola, Zoé!");
    savePicture("journey-alliance-every-language");
    tap(CreateAlliancePanel::kSaveButton).tap("OkButtonMC");
    wait(seconds(3));
    readNotices();
    // An assertion that stops the test, since the next line reads through the pointer.
    ASSERT_TRUE(AllianceManager::playerAlliance);
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Анна и Jürgen");

    // Up to here the names could come from what the running game remembers; after the restart they
    // have to be loaded again.
    restart();
    EXPECT_EQ(Globals::playerName, "Zoé Tester") << "kept by the server";
    ASSERT_TRUE(AllianceManager::playerAlliance);
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Анна и Jürgen");
    // An empty list passes; a problem that doesn't mention getChallengeInfo fails the test.
    for (const std::string& problem : takeProblems()) EXPECT_THAT(problem, testing::HasSubstr("getChallengeInfo"));
}

}  // namespace
}  // namespace driftkin::test
