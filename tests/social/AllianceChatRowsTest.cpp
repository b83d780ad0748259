// The rows of the alliance's chat on the packed symbols: who may answer a request to join and what the answer sends,
// the card of a shared battle, and which authors offer options. The server here only records the rank changes, as the
// alliance's own endpoints are tested with the alliances.

#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ReplayShare.h"
#include "game/hud/dialog/alliances/AllianceInfoDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/ChatScrollItem.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

constexpr std::int64_t kPlayer = 7;
constexpr int kAllianceId = 12;
constexpr std::int64_t kRequester = 30;
// The rank a player holds while their request is pending. The requesters built here carry it, and
// the test on the whole server expects it unchanged after a refused accept.
constexpr int kRankRequested = 7;

Ref<FriendsInfoVO> member(std::int64_t id, int rank) {
    auto made = make<FriendsInfoVO>();
    made->friendID = id;
    made->name = "Zed";
    made->allianceId = kAllianceId;
    made->allianceRank = rank;
    return made;
}

// The author may be null, in which case the author id becomes 0. The id is read from
// made->m_Author because the parameter has already been moved from.
Ref<AllianceMessageVO> message(int id, int type, Ref<FriendsInfoVO> author) {
    auto made = make<AllianceMessageVO>();
    made->m_Id = id;
    made->m_Type = type;
    made->m_Author = std::move(author);
    made->m_AuthorId = made->m_Author ? made->m_Author->friendID : 0;
    made->m_Content = "Please let me in";
    return made;
}

// Fixture with two modes, picked by m_WholeServer. By default a recorder stands in for the
// alliance endpoints and the alliance is a hand-made object; with the flag set, the server's full
// features run and the test must found an alliance itself. Tests set the state, call open() to
// build the list, then act through press() and read the rows back.
class AllianceChatRows : public test::OnlineTest {
protected:
    void SetUp() override {
        // The flag is read here, so it has to be set before SetUp runs; changing it in a test body
        // has no effect on the server.
        startServer(m_WholeServer ? server::allFeatures() : recordingServer());
        useServer(gameServer().url());
        logIn();
        test::loadPackedContent();
        m_Layer = test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        // The chat of the homeworld, where the alliance's notices show at once.
        Game::forceSetGameMode(GAME_MODE_PLAY);
        test::makeMainPlayer();
        // The game publishes its main player for the widgets that redraw on the player's events.
        HudVariableManager::addToHash(HudValueNames::kValuePlayer, Player::player);
        // Leaves early with m_Alliance still null and the player id untouched. A test in this mode
        // assigns m_Alliance before it calls open().
        if (m_WholeServer) return AllianceManager::init();
        Globals::playerID = kPlayer;
        AllianceManager::playerAllianceId = kAllianceId;
        m_Alliance = make<AllianceVO>();
        // Well below the 50 at which accepting is refused, so a test that doesn't set a count has
        // room.
        m_Alliance->memberCount = 10;
        AllianceManager::playerAlliance = m_Alliance;
    }

    // The handlers capture copies of the shared pointers, so they and the fixture work on the same
    // vectors: what a handler appends, the test sees.
    server::Registry recordingServer() {
        server::Registry registry = accountsAndSaves();
        server::registerPlayerInfos(registry);
        server::registerReports(registry);
        // Records the parameters whole and reports success without checking anything. Index 0 is
        // the player whose rank changes and index 1 the new rank.
        registry.addHandler("changeAllianceMemberRank", [calls = m_RankChanges](server::Call& call) {
            calls->push_back(call.params());
            return listOf(ValueMap{{"success", true}});
        });
        registry.addHandler("getAllianceMessages",
                            [posted = m_Posted](server::Call&) { return listOf(messageRows(*posted)); });
        // Parameter 1 is the message text. The reply carries the full list, including the message
        // just posted.
        registry.addHandler("sendAllianceMessage", [posted = m_Posted](server::Call& call) {
            posted->push_back(call.params()[1].asText());
            return listOf(messageRows(*posted));
        });
        return registry;
    }

    // The list may already be null, as a test can clean it up itself. The alliance and the player
    // are static, so they are cleared to keep them out of the next test.
    void TearDown() override {
        if (m_List) m_List->cleanup();
        DialogManager::closeAll();
        AllianceManager::playerAlliance = nullptr;
        Player::player = nullptr;
    }

    // Builds the list as a player of the given rank would see it. The rank, the alliance and the
    // messages are all in place before the init calls, and the closing update runs before any row
    // is inspected. Calling it again replaces m_List without cleaning it, so a caller that opens
    // twice cleans up the first list.
    void open(int rank, const ChatScrollCollection::Messages& messages) {
        AllianceManager::playerAllianceRank = rank;
        // The chat lies under the dialogs, as the HUD does.
        const auto holder = make<display::Sprite>();
        Globals::nativeStage->addChildAt(holder, 0);
        m_Panel = make<HudElement>(*holder, nullptr);
        m_Panel->addVariable(m_Alliance, HudValueNames::kValueAlliance);
        const auto display = display::createSymbol(ChatScrollCollection::kSymbol);
        holder->addChild(display);
        m_List = make<ChatScrollCollection>(*display, m_Panel);
        m_Panel->addChildElement(*m_List);
        m_List->addVariable(messages, HudValueNames::kValueChatMessageList);
        m_List->initVariables();
        m_List->initCompleted();
        m_List->updateCollection();
        HudManager::update();
    }

    // The id must belong to a message in the list, since the result of rowOf is dereferenced
    // unchecked.
    Ref<ChatScrollItem> row(int id) const {
        return m_List->getChildElementByDisplay<ChatScrollItem>(*m_List->rowOf(id));
    }
    // False both for a part that is hidden and for one the row doesn't have.
    bool partShown(int id, const std::string& name) const {
        const auto part = m_List->rowOf(id)->getChildByName(name);
        return part && part->visible();
    }
    // Judges by the accept button alone; the decline button isn't looked at.
    bool answerShown(int id) const { return row(id)->child(ChatScrollItem::kAcceptButton).getDisplay()->visible(); }

    // Settles after the update so that callers can check the recorded calls or the resulting
    // notice straight away.
    void press(int id, const std::string& button) {
        row(id)->child<ButtonElement>(button).trigger();
        HudManager::update();
        settle();
    }

    /// The alliance's messages as the server would send them: one from a member, then what the player posted.
    static ValueList messageRows(const std::vector<std::string>& posted) {
        ValueList rows{ValueMap{
            {"id", 1}, {"player_id", kRequester}, {"type", 1}, {"content", "Hello, allies"}, {"timestamp", 100}}};
        // Ids go on from the fixed row's 1 and timestamps start above its 100, so posted messages
        // are newer and keep their order: posted[0] gets id 2 and time 200, posted[1] gets id 3
        // and time 201.
        for (std::size_t i = 0; i < posted.size(); ++i)
            rows.emplace_back(ValueMap{{"id", static_cast<int>(i) + 2},
                                       {"player_id", kPlayer},
                                       {"type", 1},
                                       {"content", posted[i]},
                                       {"timestamp", 200 + static_cast<int>(i)}});
        return rows;
    }

    std::shared_ptr<std::vector<std::string>> m_Posted = std::make_shared<std::vector<std::string>>();

    /// The alliance's own endpoints in place of the recorder of rank changes: the server knows the members.
    bool m_WholeServer = false;
    // One entry per rank change received, each holding that call's parameters. Created with the
    // fixture, so it exists when SetUp hands it to the handlers.
    std::shared_ptr<std::vector<ValueList>> m_RankChanges = std::make_shared<std::vector<ValueList>>();
    Ref<display::DisplayObjectContainer> m_Layer;
    Ref<AllianceVO> m_Alliance;
    Ref<HudElement> m_Panel;
    Ref<ChatScrollCollection> m_List;
};

// Ranks 0 and 1 get the answers, 3 and 4 don't.
TEST_F(AllianceChatRows, OnlyLeadersAndCaptainsSeeTheAnswersToARequestToJoin) {
    for (const auto& [rank, answers] :
         std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {3, false}, {4, false}}) {
        SCOPED_TRACE(rank);
        open(rank, {message(1, AllianceMessageVO::kMessageTypeJoinRequest, member(kRequester, kRankRequested)),
                    message(2, AllianceMessageVO::kMessageTypeChat, member(kRequester + 1, 4))});
        EXPECT_EQ(answerShown(1), answers);
        // The age text and the answers exclude each other: a row shows one or the other.
        EXPECT_EQ(row(1)->child(ChatScrollItem::kAgeText).getDisplay()->visible(), !answers);
        EXPECT_FALSE(answerShown(2)) << "a chat message has nothing to answer";
        // Each pass opens a new list, so the old one is cleaned first; the null keeps TearDown
        // from cleaning it a second time.
        m_List->cleanup();
        m_List = nullptr;
    }
}

TEST_F(AllianceChatRows, AcceptingMakesTheRequesterACadetOnlyWhileTheAllianceHasRoom) {
    // At 50 the accept is refused in the game itself: a notice appears, the answers stay and no
    // call reaches the server.
    m_Alliance->memberCount = 50;
    open(0, {message(1, AllianceMessageVO::kMessageTypeJoinRequest, member(kRequester, kRankRequested))});
    press(1, ChatScrollItem::kAcceptButton);
    const auto notice = refCast<AllianceInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice) << "the alliance is full";
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("alliance_max_players"));
    EXPECT_TRUE(answerShown(1));
    EXPECT_TRUE(m_RankChanges->empty());
    DialogManager::closeAll();

    // One place is free now, and the same row can be pressed again because the refusal left its
    // answers up.
    m_Alliance->memberCount = 49;
    press(1, ChatScrollItem::kAcceptButton);
    EXPECT_FALSE(answerShown(1));
    EXPECT_TRUE(row(1)->responseSubmitted());
    // Exactly one call, from the second press: the requester's id 30 with rank 4.
    ASSERT_EQ(m_RankChanges->size(), 1U);
    EXPECT_EQ((*m_RankChanges)[0][0].asInt64(), kRequester);
    EXPECT_EQ((*m_RankChanges)[0][1].asInt(), 4);
}

// Declining goes through the same rank call as accepting, but with rank 9 instead of 4. Rank 1
// answers here, rank 0 in the accepting test.
TEST_F(AllianceChatRows, DecliningRejectsTheRequester) {
    open(1, {message(1, AllianceMessageVO::kMessageTypeJoinRequest, member(kRequester, kRankRequested))});
    press(1, ChatScrollItem::kDeclineButton);
    EXPECT_FALSE(answerShown(1));
    ASSERT_EQ(m_RankChanges->size(), 1U);
    EXPECT_EQ((*m_RankChanges)[0][1].asInt(), 9);
}

TEST_F(AllianceChatRows, ASharedBattleGetsOneCardUnderItsTextAndOnlyMembersOfferOptions) {
    // Three kinds of author: another member, the alliance's own system message with id 0, and the
    // player.
    open(4, {message(1, AllianceMessageVO::kMessageTypeReplay, member(kRequester, 4)),
             message(2, AllianceMessageVO::kMessageTypeSystem, member(0, 6)),
             message(3, AllianceMessageVO::kMessageTypeChat, member(kPlayer, 4))});
    // The height of a row without a card, as a yardstick for the row that has one.
    const double plain = m_List->rowOf(2)->height();
    // open() has already updated once; with this further update, the count below also shows that
    // the card isn't added again.
    HudManager::update();
    const auto card = row(1)->replayShare();
    ASSERT_TRUE(card);
    int cards = 0;
    for (int i = 0; i < m_List->rowOf(1)->numChildren(); ++i)
        cards += m_List->rowOf(1)->getChildAt(i)->linkageName() == ReplayShare::kSymbol ? 1 : 0;
    EXPECT_EQ(cards, 1);
    const auto content = row(1)->child(ChatScrollItem::kContentText).getDisplay();
    EXPECT_GE(card->getDisplay()->y(), content->y() + content->height() - 1);
    // The row ends 10 below the card. With text at 20, 30 high, and a card 60 high, the row would
    // be 120, give or take 1 for rounding.
    EXPECT_NEAR(m_List->rowOf(1)->height(), content->y() + content->height() + card->getDisplay()->height() + 10, 1);
    EXPECT_GT(m_List->rowOf(1)->height(), plain);
    EXPECT_LT(m_List->rowOf(1)->y(), m_List->rowOf(2)->y());
    // The taller row has to push the next one down, so that the two don't overlap.
    EXPECT_GE(m_List->rowOf(2)->y(), m_List->rowOf(1)->y() + m_List->rowOf(1)->height());

    EXPECT_TRUE(partShown(1, ChatScrollItem::kBubble));
    EXPECT_FALSE(partShown(2, ChatScrollItem::kBubble)) << "the alliance's own messages";
    EXPECT_FALSE(partShown(3, ChatScrollItem::kBubble)) << "the player's own";
}

class AllianceChatRowsOnTheServer : public AllianceChatRows {
protected:
    // The body runs after the base's member initializer has set the flag to false, and before the
    // test framework calls SetUp, which reads it.
    AllianceChatRowsOnTheServer() { m_WholeServer = true; }
};

// Makes the game's member count lag behind the server's: the game knows 49 and lets the accept
// through, the server has 50 and refuses it.
TEST_F(AllianceChatRowsOnTheServer, AcceptingWhenTheServerFindsTheAllianceFullShowsItsNoticeAndTakesNobodyIn) {
    constexpr int kMembersKnown = 49;
    const int allianceId =
        call("startAlliance", "Nightwings", "We fly at dawn", 0, 0, 0, 0, 0)[1]["alliance_id"].asInt();
    // Counts from 1 because the founder is already a member: 48 joins and the founder make 49.
    for (int member = 1; member < kMembersKnown; ++member)
        callAs(addPlayer(fmt::format("P{}", member)), "joinAlliance", listOf(allianceId));
    call("setAlliancePrivate", 1);  // so that a request waits for the leader
    const std::int64_t asker = addPlayer("Asker");
    callAs(asker, "joinAllianceRequest", listOf(allianceId, "let me in"));
    AllianceManager::refreshPlayerAlliance();
    settle();
    AllianceManager::getMessages();
    settle();
    // SetUp left this null in this mode, and open() hands it to the panel.
    m_Alliance = AllianceManager::playerAlliance;
    ASSERT_TRUE(m_Alliance);
    // Pins the stale count the test rests on; at 50 the game would refuse by itself and the server
    // would never be asked.
    ASSERT_EQ(m_Alliance->memberCount, kMembersKnown);
    // One more comes in meanwhile, which the player's game has not heard of yet.
    call("setAlliancePrivate", 0);
    // The fiftieth member. No refresh follows, so the game still counts 49.
    callAs(addPlayer("Late"), "joinAlliance", listOf(allianceId));
    // Clears any dialog opened so far, so that the active one after the press is the refusal.
    DialogManager::closeAll();

    // The server assigns the id, so the request is found by its type; -1 means none was found.
    int request = -1;
    for (const auto& message : AllianceManager::getCachedMessages()) {
        if (message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest) request = message->m_Id;
    }
    ASSERT_NE(request, -1);
    open(AllianceManager::playerAllianceRank, AllianceManager::getCachedMessages());
    ASSERT_TRUE(answerShown(request)) << "the leader may answer";
    press(request, ChatScrollItem::kAcceptButton);
    const auto notice = refCast<AllianceInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(notice) << "the server's refusal is shown";
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("alliance_max_players"));
    // Asked as the requester, the server still gives the pending rank: the refused accept changed
    // nothing.
    EXPECT_EQ(callAs(asker, "refreshPlayerAlliance")[1]["alliance_rank"].asInt(), kRankRequested);
}

// Builds the whole panel rather than calling open(), so its messages come from the recorder's
// handlers instead of being passed in.
TEST_F(AllianceChatRows, TheEnabledPanelFetchesTheAlliancesMessagesAndPostsWhatIsTyped) {
    // SetUp runs this only in the whole-server mode.
    AllianceManager::init();
    AllianceManager::playerAllianceRank = 4;
    const auto display = display::createSymbol(AllianceChatPanel::kSymbol);
    m_Layer->addChild(display);
    const auto panel = make<AllianceChatPanel>(*display, nullptr);
    panel->initVariables();
    panel->updateDisplay();
    panel->initCompleted();
    HudManager::update();
    EXPECT_FALSE(display->visible()) << "a panel starts disabled";

    panel->enable();
    settle();
    HudManager::update();
    EXPECT_TRUE(display->visible());
    ChatScrollCollection& list = panel->list();
    // Nothing has been posted yet, so only the fixed row comes back.
    ASSERT_EQ(list.shownMessages().size(), 1U);
    EXPECT_EQ(list.shownMessages()[0]->m_Content, "Hello, allies");

    HudText& input = panel->child<HudText>("input");
    input.setText("Who is in for the challenge?");
    panel->child<ButtonElement>("ChatSendButtonMC").trigger();
    // Checked before settling: the field empties on the press, without waiting for the server's
    // reply.
    EXPECT_EQ(input.getText(), "");
    settle();
    HudManager::update();
    EXPECT_THAT(*m_Posted, testing::ElementsAre("Who is in for the challenge?"));
    ASSERT_EQ(list.shownMessages().size(), 2U);
    EXPECT_EQ(list.shownMessages()[0]->m_Content, "Who is in for the challenge?") << "the newest on top";

    panel->disable();
    HudManager::update();
    EXPECT_FALSE(display->visible());
    // The panel is local to this test and m_List is unset, so TearDown wouldn't clean it up.
    panel->cleanup();
}

}  // namespace
}  // namespace driftkin
