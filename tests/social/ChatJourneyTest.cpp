// In the whole game, by taps and typing: the chat button opens the chat window on the global chat, where another
// player's message shows and the player's own is posted, and the room buttons move the player to another room; a
// member of an alliance gets the alliance's chat, which carries messages both ways between two members.

#include "engine/objects/Tile.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/social/AdminPlayerTitleDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/GlobalChatOptions.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/GlobalChatManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "server/admin/Admin.h"
#include "support/game/AllianceSteps.h"
#include "support/game/Alliances.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

Ref<ChatWindow> chatWindow() {
    return journey::mainHud()->findChild<ChatWindow>(ChatWindow::kSymbol);
}

template <class List>
std::vector<std::string> shownTexts(const List& list) {
    std::vector<std::string> texts;
    for (const auto& message : list.shownMessages()) texts.push_back(message->m_Content);
    return texts;
}

/// Starts a player of that type named `name`, lets `other` say `message` in the global chat and opens the chat, as
/// it stands once the message has come.
Ref<ChatWindow> openTheChatAs(Journey& game, server::PlayerType type, const std::string& name, std::int64_t other,
                              const std::string& message) {
    Globals::playerName = name;
    game.start(Save::afterTutorial());
    game.onServer([type](server::Context& context) { server::setPlayerType(context, Globals::playerID, type); });
    // The game learns the player's rights as it starts, from the same request.
    Player::player->refreshAdminActions();
    game.wait(std::chrono::seconds(1));
    game.callAs(other, "sendGlobalChatMessage", {message});
    game.tap("ChatButton");
    if (DialogManager::getDialogByType<SetPlayerNameDialog>())
        game.type(SetPlayerNameDialog::kInput, name).tap(SetPlayerNameDialog::kConfirmButton);
    game.wait(std::chrono::seconds(6));
    return chatWindow();
}

/// How long the game of a player who asked to join may go without asking how the request stands, and a little more.
constexpr std::chrono::seconds kJoinRequestPoll{70};
/// The comm tower's repair, and some.
constexpr int kEnoughForTheTower = 60000;
/// The alliance's board is fetched every five seconds.
constexpr std::chrono::seconds kBoardPoll{6};

TEST_F(Journey, TheChatShowsTheRoomPostsTheTypedMessageAndChangesRooms) {
    const std::int64_t zed = addPlayer("Zed");
    start(Save::afterTutorial());
    callAs(zed, "sendGlobalChatMessage", {"Anyone trading flame eggs?"});
    const Ref<ChatWindow> window = chatWindow();
    ASSERT_TRUE(window);

    tap("ChatButton");
    if (DialogManager::getDialogByType<SetPlayerNameDialog>())
        type(SetPlayerNameDialog::kInput, "Ann").tap(SetPlayerNameDialog::kConfirmButton);
    wait(std::chrono::seconds(6));
    ASSERT_TRUE(window->isExtended());
    ASSERT_TRUE(window->isActivePanel(ChatWindow::kChatPanelGlobal)) << "a player in no alliance gets the world chat";
    GlobalChatScrollCollection& list = window->globalChatPanel()->list();
    EXPECT_THAT(shownTexts(list), testing::ElementsAre("Anyone trading flame eggs?"));
    EXPECT_EQ(window->roomAName(), "1");

    tap(*window, "input");
    type("input", "Yes, I have two");
    tap(*window, "ChatSendButtonMC");
    wait(std::chrono::seconds(6));
    EXPECT_THAT(shownTexts(list), testing::ElementsAre("Yes, I have two", "Anyone trading flame eggs?"));
    savePicture("journey-chat-global");

    // Zed's message has options; reporting it counts on the server.
    const auto zedsRow = list.getGlobalChatScrollItemMC(list.shownMessages()[1]->m_Id);
    tap(*zedsRow->getChildByName(GlobalChatScrollCollection::kOptionsButtonName));
    ASSERT_EQ(list.optionsAuthorId(), zed);
    savePicture("journey-chat-options");
    tap(*list.options(), GlobalChatOptions::kReportButton);
    wait(std::chrono::seconds(6));
    EXPECT_EQ(list.optionsAuthorId(), -1);
    EXPECT_EQ(callAs(zed, "getGlobalChatMessages", {0, "en0"})[1][1]["flagCount"].asInt(), 1);

    tap(*window, "roomBButton");
    wait(std::chrono::seconds(6));
    EXPECT_EQ(GlobalChatManager::getCurrentChatRoomNumber(), 1);
    EXPECT_TRUE(shownTexts(list).empty()) << "the second room is quiet";
    EXPECT_EQ(callAs(zed, "getGlobalChatMessages", {0, "en1"})[1].size(), 0U);

    type("input", std::string(150, 'a'));
    EXPECT_EQ(window->globalChatPanel()->child<HudText>("input").getText().size(), 140U) << "a message is 140 at most";

    tap(*window, "closeTab");
    wait(std::chrono::seconds(1));
    EXPECT_FALSE(window->isExtended());
    EXPECT_EQ(window->getDisplay()->parent(), nullptr) << "slid out, the window leaves the screen";
}

TEST_F(Journey, AModeratorSilencesAPlayerFromTheOptionsOfTheirMessage) {
    const std::int64_t zed = addPlayer("Zed");
    const Ref<ChatWindow> window =
        openTheChatAs(*this, server::kPlayerTypeMod, "Mo", zed, "Buy cheap stargems at my site");
    ASSERT_TRUE(Player::player->isMod());
    GlobalChatScrollCollection& list = window->globalChatPanel()->list();
    ASSERT_EQ(list.shownMessages().size(), 1U);

    const auto row = list.getGlobalChatScrollItemMC(list.shownMessages()[0]->m_Id);
    tap(*row->getChildByName(GlobalChatScrollCollection::kOptionsButtonName));
    ASSERT_TRUE(journey::shown(*list.options()->getDisplay()));
    tap(*list.options(), GlobalChatOptions::kSilenceButton);
    EXPECT_TRUE(ChatWindow::s_KeepExtended) << "the window stays under the question";
    tap("OkButtonMC");
    wait(std::chrono::seconds(6));
    EXPECT_FALSE(ChatWindow::s_KeepExtended);
    EXPECT_TRUE(window->isExtended());
    EXPECT_FALSE(row->getChildByName(GlobalChatScrollCollection::kOptionsButtonName)->visible());
    EXPECT_EQ(callAs(zed, "sendGlobalChatMessage", {"again"})[1]["errorMsg"].asText(),
              "global_chat_send_error_silenced");
}

// An administrator's options are taller than the list: they still show whole inside the chat window, and their
// lowest button takes the press.
TEST_F(Journey, AnAdministratorsOptionsOfAMessageShowWholeInsideTheChatWindow) {
    const Ref<ChatWindow> window = openTheChatAs(*this, server::kPlayerTypeAdmin, "Ad", addPlayer("Zed"), "Hello");
    ASSERT_TRUE(Player::player->isAdmin());
    GlobalChatScrollCollection& list = window->globalChatPanel()->list();
    ASSERT_EQ(list.shownMessages().size(), 1U);
    const Rect area = window->getDisplay()->getBounds(nullptr);

    const auto row = list.getGlobalChatScrollItemMC(list.shownMessages()[0]->m_Id);
    tap(*row->getChildByName(GlobalChatScrollCollection::kOptionsButtonName));
    ASSERT_TRUE(journey::shown(*list.options()->getDisplay()));
    const auto backdrop = Utils::getChildByType(list.options()->getDisplay(), GlobalChatOptions::kBackgroundSymbol);
    ASSERT_TRUE(backdrop);
    const Rect shown = backdrop->getBounds(nullptr);
    EXPECT_TRUE(area.contains(shown.topLeft()) && area.contains(shown.bottomRight()))
        << "the options " << shown.top() << "-" << shown.bottom() << " within the window " << area.top() << "-"
        << area.bottom();
    savePicture("journey-chat-administrators-options");
    tap(*list.options(), GlobalChatOptions::kTitleButton).wait(std::chrono::seconds(1));
    EXPECT_TRUE(DialogManager::getDialogByType<AdminPlayerTitleDialog>()) << "the lowest button takes the press";
}

TEST_F(Journey, TwoMembersOfAnAllianceReadEachOthersMessagesInTheAlliancesChat) {
    const std::int64_t ada = addPlayer("Ada");
    const auto allianceId = alliances::foundId(*this, ada, "Nightwings", {.isPrivate = 1});
    callAs(ada, "sendAllianceMessage", {1, "Welcome aboard", 0});
    start(Save::afterTutorial().withLunar(kEnoughForTheTower));
    // The player asks to join Ada's alliance from the comm tower, which stands broken until its first upgrade.
    journey::askToJoinTheListedAlliance(*this, "Ann");
    ASSERT_EQ(AllianceManager::playerAllianceRank, AllianceManager::kAllianceRankRequested);
    // Ada takes the player in, and the player's game learns it at its next look at the request.
    ASSERT_TRUE(callAs(ada, "changeAllianceMemberRank", {Globals::playerID, 4})[1]["success"].asBool());
    wait(kJoinRequestPoll);
    ASSERT_TRUE(AllianceManager::playerAlliance);
    ASSERT_EQ(AllianceManager::playerAlliance->id, allianceId);
    readNotices();

    const Ref<ChatWindow> window = chatWindow();
    tap("ChatButton");
    if (DialogManager::getDialogByType<SetPlayerNameDialog>())
        type(SetPlayerNameDialog::kInput, "Ann").tap(SetPlayerNameDialog::kConfirmButton);
    wait(kBoardPoll);
    ASSERT_TRUE(window->isActivePanel(ChatWindow::kChatPanelAlliance)) << "a member gets the alliance's chat";
    ChatScrollCollection& list = window->allianceChatPanel()->list();
    EXPECT_THAT(shownTexts(list), testing::Contains("Welcome aboard"));

    // The panel's own field and button, not the hidden ones of the world chat.
    type("input", "Glad to be here").tap("ChatSendButtonMC");
    wait(kBoardPoll);
    std::vector<std::string> onAdasBoard;
    for (const Value& message : callAs(ada, "getAllianceMessages", {0})[1].list()) {
        if (message["player_id"].asInt64() == Globals::playerID) onAdasBoard.push_back(message["content"].asText());
    }
    EXPECT_THAT(onAdasBoard, testing::Contains("Glad to be here")) << "Ada reads the player's message";

    callAs(ada, "sendAllianceMessage", {1, "See you at the challenge", 0});
    wait(kBoardPoll);
    const auto texts = shownTexts(list);
    ASSERT_GE(texts.size(), 3U);
    EXPECT_EQ(texts[0], "See you at the challenge") << "the newest first";
    EXPECT_EQ(texts[1], "Glad to be here");
    savePicture("journey-chat-alliance");

    // A tap on Ada's newest row, at the top of the list, opens what the player may do with her beside that row.
    Ref<display::MovieClip> adasRow;
    for (const auto& message : list.shownMessages()) {
        if (message->m_Content == "See you at the challenge") adasRow = list.rowOf(message->m_Id);
    }
    ASSERT_TRUE(adasRow);
    tap(*adasRow);
    ASSERT_EQ(list.memberOptionsId(), ada);
    const auto options = list.findChild<AllianceMemberOptions>(AllianceMemberOptions::kSymbol);
    ASSERT_TRUE(options);
    EXPECT_TRUE(journey::shown(*options->getDisplay()));
    EXPECT_EQ(options->getDisplay()->y(), adasRow->y()) << "beside the row, which leaves room below it";
    EXPECT_THAT(options->shownButtons(),
                testing::ElementsAre(AllianceMemberOptions::kProfileButton, AllianceMemberOptions::kGiftButton))
        << "a cadet may only look and give";
    savePicture("journey-chat-alliance-options");
}

}  // namespace
}  // namespace driftkin::test
