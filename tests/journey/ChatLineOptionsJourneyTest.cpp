// In the whole game, by taps at the points where a player's finger lands: the "i" of another member's line in the
// alliance's chat opens a menu that stands inside the chat's panel, whose Profile opens that member's profile and
// whose Gift sends that member a gift; the options of a line in the world chat open its author's profile too.

#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/GlobalChatOptions.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/social/ChatMessageVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "support/game/AllianceSteps.h"
#include "support/game/Alliances.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

/// The comm tower's repair, and some.
constexpr int kEnoughForTheTower = 60000;
/// The alliance's board and the world chat are fetched every five seconds.
constexpr std::chrono::seconds kChatPoll{6};
/// How long the game of a player who asked to join may go without asking how the request stands, and a little more.
constexpr std::chrono::seconds kJoinRequestPoll{70};
/// Time enough for a profile to be fetched and shown.
constexpr std::chrono::seconds kProfileWait{3};

Ref<ChatWindow> chatWindow() {
    return journey::mainHud()->findChild<ChatWindow>(ChatWindow::kSymbol);
}

/// The stage's rectangle of a display object.
Rect onStage(const display::DisplayObject& display) {
    return display.getBounds(display.stage());
}

/// The name that the front profile shows, or "" when no profile stands in front.
std::string frontProfileName() {
    const auto profile = refCast<PlayerInfoDialog>(DialogManager::getActive());
    return profile ? profile->child<HudText>("friend$m_Name").getText() : "";
}

class ChatLineOptionsJourney : public SizedJourney {
protected:
    static std::string sizeName() { return fmt::format("{}x{}", GetParam().width, GetParam().height); }

    /// The player joins the alliance that `leader` leads and takes the rank that the leader gives; `writer` has
    /// written on its board, and the chat window stands open on it.
    void playerReadingTheAlliancesChat(std::int64_t leader, std::int64_t writer, int rank = alliances::kCadet) {
        start(Save::afterTutorial().withLunar(kEnoughForTheTower));
        journey::askToJoinTheListedAlliance(*this, "Ann");
        EXPECT_TRUE(
            callAs(leader, "changeAllianceMemberRank", {Globals::playerID, alliances::kCadet})[1]["success"].asBool());
        if (rank != alliances::kCadet)
            EXPECT_TRUE(callAs(leader, "changeAllianceMemberRank", {Globals::playerID, rank})[1]["success"].asBool());
        wait(kJoinRequestPoll).readNotices();
        dismissDialogs();
        callAs(writer, "sendAllianceMessage", {1, "Who wants a gift?", 0});
        tap("ChatButton");
        if (DialogManager::getDialogByType<SetPlayerNameDialog>())
            type(SetPlayerNameDialog::kInput, "Ann").tap(SetPlayerNameDialog::kConfirmButton);
        wait(kChatPoll);
    }

    /// Taps the board's line of the writer's and gives the menu that opens.
    Ref<AllianceMemberOptions> openTheMenuOfTheLineOf(std::int64_t writer) {
        ChatScrollCollection& list = chatWindow()->allianceChatPanel()->list();
        Ref<display::MovieClip> line;
        for (const auto& message : list.shownMessages())
            if (message->m_AuthorId == writer) line = list.rowOf(message->m_Id);
        if (!line) return nullptr;
        tap(*line);
        if (list.memberOptionsId() != writer) return nullptr;
        return list.findChild<AllianceMemberOptions>(AllianceMemberOptions::kSymbol);
    }

    /// The member's rank as the server keeps it.
    int rankOnTheServer(std::int64_t member) {
        return callAs(member, "refreshPlayerAlliance")[1]["alliance_rank"].asInt();
    }
};

TEST_P(ChatLineOptionsJourney, TheMenuOfAMembersLineInTheAlliancesChatStandsInThePanelAndItsButtonsAct) {
    const std::int64_t ada = addPlayer("Ada", {{"level", 12}});
    alliances::foundId(*this, ada, "Nightwings", {.isPrivate = 1});
    playerReadingTheAlliancesChat(ada, ada);
    const Ref<ChatWindow> window = chatWindow();
    ASSERT_TRUE(window->isActivePanel(ChatWindow::kChatPanelAlliance));
    const ChatScrollCollection& list = window->allianceChatPanel()->list();

    const Ref<AllianceMemberOptions> menu = openTheMenuOfTheLineOf(ada);
    ASSERT_TRUE(menu) << "the line's tap opens the menu for Ada";
    ASSERT_TRUE(journey::shown(*menu->getDisplay()));
    savePicture(fmt::format("chat-line-options-{}", sizeName()));
    // The lines run the panel's width.
    const auto panel = onStage(*list.rowOf(list.shownMessages().front()->m_Id));
    const auto shownMenu = onStage(*menu->getDisplay());
    EXPECT_GE(shownMenu.left(), panel.left());
    EXPECT_LE(shownMenu.right(), panel.right()) << "the menu stands inside the chat's panel";
    ASSERT_THAT(menu->shownButtons(),
                testing::ElementsAre(AllianceMemberOptions::kProfileButton, AllianceMemberOptions::kGiftButton));

    // Profile shows Ada's card, over the chat.
    tap(*menu, AllianceMemberOptions::kProfileButton).wait(kProfileWait);
    EXPECT_EQ(frontProfileName(), "Ada") << "the profile of the line's author opens";
    savePicture(fmt::format("chat-line-options-profile-{}", sizeName()));
    EXPECT_EQ(list.memberOptionsId(), -1) << "the menu closed behind it";
    EXPECT_TRUE(window->isExtended()) << "the chat stays open under the profile";
    tap("CancelButtonMC");
    EXPECT_FALSE(DialogManager::getDialogByType<PlayerInfoDialog>());
    EXPECT_TRUE(window->isExtended()) << "closing the profile goes back to the chat";

    // Gift sends Ada the period's gift, and closes the menu.
    const Ref<AllianceMemberOptions> again = openTheMenuOfTheLineOf(ada);
    ASSERT_TRUE(again);
    const int giftsLeft = Player::player->getTotalGiftsLeftToGive();
    tap(*again, AllianceMemberOptions::kGiftButton).wait(std::chrono::seconds(2));
    const ValueList adasGifts = callAs(ada, "getGiftsForPlayerId", {ada})[1].list();
    ASSERT_EQ(adasGifts.size(), 1U) << "the gift reached Ada";
    EXPECT_EQ(adasGifts[0]["givingPlayerInfo"][0]["player_id"].asInt64(), Globals::playerID);
    EXPECT_EQ(Player::player->getTotalGiftsLeftToGive(), giftsLeft - 1);
    EXPECT_EQ(list.memberOptionsId(), -1);
    savePicture(fmt::format("chat-line-options-gift-{}", sizeName()));

    // A second gift in the same period is not offered.
    const Ref<AllianceMemberOptions> third = openTheMenuOfTheLineOf(ada);
    ASSERT_TRUE(third);
    EXPECT_THAT(third->shownButtons(), testing::ElementsAre(AllianceMemberOptions::kProfileButton));
}

// A captain's menu on a cadet's line offers the promotion and the removal as well, and each acts.
TEST_P(ChatLineOptionsJourney, ACaptainPromotesAndRemovesACadetFromTheMenuOfTheCadetsLine) {
    const std::int64_t ada = addPlayer("Ada", {{"level", 12}});
    const auto allianceId = alliances::foundId(*this, ada, "Nightwings", {.isPrivate = 1});
    const std::int64_t bo = addPlayer("Bo", {{"level", 6}});
    callAs(bo, "joinAllianceRequest", {allianceId, ""});
    ASSERT_TRUE(callAs(ada, "changeAllianceMemberRank", {bo, alliances::kCadet})[1]["success"].asBool());
    playerReadingTheAlliancesChat(ada, bo, alliances::kCaptain);
    ASSERT_EQ(AllianceManager::playerAllianceRank, alliances::kCaptain);

    const Ref<AllianceMemberOptions> menu = openTheMenuOfTheLineOf(bo);
    ASSERT_TRUE(menu);
    ASSERT_THAT(menu->shownButtons(),
                testing::ElementsAre(AllianceMemberOptions::kProfileButton, AllianceMemberOptions::kGiftButton,
                                     AllianceMemberOptions::kKickOutButton, AllianceMemberOptions::kLieutenantButton));
    savePicture(fmt::format("chat-line-options-captain-{}", sizeName()));
    tap(*menu, AllianceMemberOptions::kLieutenantButton);
    tap("OkButtonMC").wait(std::chrono::seconds(2));
    EXPECT_EQ(rankOnTheServer(bo), AllianceManager::kAllianceRankLieutenant) << "Bo is a lieutenant";

    // The question took the chat away; the player opens it again, and Bo's menu now offers no promotion.
    tap("ChatButton").wait(kChatPoll);
    const Ref<AllianceMemberOptions> again = openTheMenuOfTheLineOf(bo);
    ASSERT_TRUE(again);
    EXPECT_THAT(again->shownButtons(),
                testing::ElementsAre(AllianceMemberOptions::kProfileButton, AllianceMemberOptions::kGiftButton,
                                     AllianceMemberOptions::kKickOutButton));
    tap(*again, AllianceMemberOptions::kKickOutButton);
    tap("OkButtonMC").wait(std::chrono::seconds(2));
    EXPECT_FALSE(AllianceManager::rankIsMember(rankOnTheServer(bo))) << "Bo is no longer a member";
}

TEST_P(ChatLineOptionsJourney, TheOptionsOfALineInTheWorldChatOpenItsAuthorsProfile) {
    const std::int64_t zed = addPlayer("Zed");
    start(Save::afterTutorial());
    callAs(zed, "sendGlobalChatMessage", {"Anyone trading flame eggs?"});
    const Ref<ChatWindow> window = chatWindow();
    tap("ChatButton");
    if (DialogManager::getDialogByType<SetPlayerNameDialog>())
        type(SetPlayerNameDialog::kInput, "Ann").tap(SetPlayerNameDialog::kConfirmButton);
    wait(kChatPoll);
    ASSERT_TRUE(window->isActivePanel(ChatWindow::kChatPanelGlobal));
    GlobalChatScrollCollection& list = window->globalChatPanel()->list();
    ASSERT_EQ(list.shownMessages().size(), 1U);

    const auto line = list.getGlobalChatScrollItemMC(list.shownMessages()[0]->m_Id);
    tap(*line->getChildByName(GlobalChatScrollCollection::kOptionsButtonName));
    ASSERT_EQ(list.optionsAuthorId(), zed);
    const auto panel = onStage(*line);
    const auto shownMenu = onStage(*list.options()->getDisplay());
    EXPECT_GE(shownMenu.left(), panel.left());
    EXPECT_LE(shownMenu.right(), panel.right()) << "the options stand inside the chat's panel";
    savePicture(fmt::format("chat-world-line-options-{}", sizeName()));

    tap(*list.options(), GlobalChatOptions::kProfileButton).wait(kProfileWait);
    EXPECT_EQ(frontProfileName(), "Zed") << "the profile of the line's author opens";
    EXPECT_TRUE(window->isExtended()) << "the chat stays open under the profile";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChatLineOptionsJourney, testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}),
                         windowSizeName);

}  // namespace
}  // namespace driftkin::test
