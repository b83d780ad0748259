// The alliance screen on the real game's rules and texts, against the real server: its panels and tabs, the lists,
// joining, founding and the member list with its options.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/CourtesyLoadingDialog.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceInfoDialog.h"
#include "game/hud/dialog/alliances/AllianceListPanels.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"
#include "game/hud/dialog/alliances/CreateJoinMessageDialog.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/MovieClip.h"
#include "support/game/Alliances.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// These numbers go to the server as they stand, in `changeAllianceMemberRank`, and are compared
// with the `alliance_rank` that it answers, so they must agree with its own. A lower number among
// the members' ranks is a higher rank.
constexpr int kLeader = 0;
constexpr int kCaptain = 1;
constexpr int kLieutenant = 3;
constexpr int kCadet = 4;
constexpr int kRemoved = 6;
constexpr int kRequested = 7;

/// The real server, and other players who call it in their own names.
struct Server : test::OnlineTest {
    // An empty body makes this fixture a complete class, so that another fixture can hold one as a
    // member; no test runs in it.
    void TestBody() override {}
};

// Joins two fixtures: the rules fixture supplies the game and its stage, and `m_Server` the
// server. The player, Zed, mostly acts by taps on the screen, the other players through `callAs`
// in their own names. What they change on the server has to be fetched with `refresh` before a
// test can expect the game to know it.
class AllianceScreens : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The test framework sets up the fixture that it runs, not one held as a member, so the
        // server has to be set up by hand.
        m_Server.SetUp();
        addBuilding(BuildingConstants::kBuildingTypeCommTower, 1);
        Globals::playerName = "Zed";
        // The game and the server each hold the player's name, so it is set on both sides.
        m_Server.onServer([](server::Context& context) { context.players.setName(Globals::playerID, "Zed"); });
        AllianceManager::init();
        refresh();
    }

    void TearDown() override { DialogManager::closeAll(); }

    // Fetches the player's alliance and rank from the server and waits for the answer, so that the
    // checks after it see the new state.
    void refresh() {
        AllianceManager::refreshPlayerAlliance();
        settle();
    }
    static void settle() { test::OnlineTest::settle(); }
    // Founds an alliance on the server in the name of `leader` and gives its id. A private one (1)
    // keeps a request waiting, while an open one (0) lets the player in at once.
    int found(std::int64_t leader, const std::string& name, int isPrivate = 0) {
        return static_cast<int>(test::alliances::foundId(m_Server, leader, name, {.isPrivate = isPrivate}));
    }
    // Asks the server in that player's name, so the rank is the server's own and not what the game
    // remembers. The content of an answer is its element 1.
    int rankOf(std::int64_t playerId) {
        return m_Server.callAs(playerId, "refreshPlayerAlliance")[1]["alliance_rank"].asInt();
    }
    /// Joins the alliance of `leader` and takes that rank.
    std::int64_t member(std::int64_t leader, int allianceId, const std::string& name, int medals, int rank) {
        const std::int64_t id = m_Server.addPlayer(name, {{"medals", medals}});
        test::alliances::join(m_Server, allianceId, id, rank, leader);
        return id;
    }
    /// The player's own alliance, with the player in it at that rank under another leader.
    std::vector<std::int64_t> ownAlliance(int ownRank) {
        // The medals are chosen so that the list's order differs from the order of joining: Bo has
        // 900, Ada 300, Cy 120 and Zed none. The ids come back as Ada, Bo, Cy, and the tests pick
        // them by that place.
        const std::int64_t leader = m_Server.addPlayer("Ada", {{"medals", 300}});
        const int allianceId = found(leader, "Nightwings");
        m_Server.callAs(Globals::playerID, "joinAlliance", listOf(allianceId));
        // Joining an open alliance makes the player a cadet, so any other rank has to be given by
        // the leader afterwards.
        if (ownRank != kCadet) m_Server.callAs(leader, "changeAllianceMemberRank", listOf(Globals::playerID, ownRank));
        const std::int64_t cadet = member(leader, allianceId, "Bo", 900, kCadet);
        const std::int64_t captain = member(leader, allianceId, "Cy", 120, kCaptain);
        refresh();
        return {leader, cadet, captain};
    }

    // Waits for the server's answers first and then runs the frames that show them; the rows of a
    // list could otherwise be missing when a test reads them. Null when no alliance screen is
    // queued.
    Ref<AllianceDialog> open(int allianceId = AllianceDialog::kNoAlliance) {
        HudCreationManager::allianceDialog(allianceId);
        settle();
        frames();
        return queued<AllianceDialog>();
    }
    // A row is told by its place in the list and not by a name, so the tap goes to the middle of
    // its bounds on the stage.
    void tapRow(const display::DisplayObject& row) {
        const Rect box = row.getBounds(stage);
        tap({box.x + box.width / 2, box.y + box.height / 2});
        settle();
        frames();
    }
    // For a button whose tap asks the server: the answer has to be in before the frames that draw
    // its result.
    void tapAndSettle(HudElement& screen, const std::string& name) {
        tap(screen, name);
        settle();
        frames();
    }
    /// As the text field reports a player's typing.
    static void typeInto(HudText& field, const std::string& text) {
        // Both halves are needed: the new text, and the change event by which a listener hears of
        // it.
        field.textField().setText(text);
        field.textField().dispatchEvent(Event(Event::CHANGE));
    }
    /// The words on the page's join button.
    static std::string joinLabel(const MyAlliancePanel& page) {
        return page.child<ButtonElement>(MyAlliancePanel::kJoinButton).child<HudText>("joinText").getText();
    }
    // The names in the order of the list's rows, so the first name belongs to `rows()[0]`.
    static std::vector<std::string> namesOf(const AllianceMemberScrollCollection& list) {
        std::vector<std::string> names;
        for (const auto& member : list.memberList()) names.push_back(member->name);
        return names;
    }

    Server m_Server;
};

TEST_F(AllianceScreens, AnOutsiderAsksToJoinFromAnAlliancesPageAndTheUntouchedMessageGoesEmpty) {
    const std::int64_t leader = m_Server.addPlayer("Ada");
    // The 1 makes the alliance private, so that the request stays a request and the player does
    // not become a member.
    found(leader, "Nightwings", 1);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(shown(*dialog, AllianceDialog::kMyAllianceTab));
    EXPECT_TRUE(shown(*dialog, AllianceDialog::kJoinTab));
    EXPECT_TRUE(shown(*dialog, AllianceDialog::kCreateTab));
    EXPECT_TRUE(dialog->joinPanel().visible());
    ASSERT_EQ(dialog->joinPanel().list().rows().size(), 1U) << "the server's list of alliances open to join";
    savePicture("alliance-join-list");

    tapRow(*dialog->joinPanel().list().rows()[0]);
    MyAlliancePanel& page = dialog->alliancePage();
    ASSERT_TRUE(page.visible()) << "a private alliance, too, is asked by request";
    EXPECT_TRUE(page.memberList().getDisplay()->visible()) << "the members were fetched for the page";
    EXPECT_THAT(namesOf(page.memberList()), ElementsAre("Ada"));
    EXPECT_FALSE(shown(page, MyAlliancePanel::kLeaveButton));
    EXPECT_EQ(joinLabel(page), LocalizationManager::msg("alliance_join_ask")) << "a private alliance is asked";
    savePicture("alliance-page-other");

    // The button leads to the message dialog first; the checks for the request come after that
    // dialog's OK.
    tapAndSettle(page, MyAlliancePanel::kJoinButton);
    const auto message = queued<CreateJoinMessageDialog>();
    ASSERT_TRUE(message);
    tapAndSettle(*message, "OkButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    // The rank is asked of the server and then of the game, since both have to know of the
    // request.
    EXPECT_EQ(rankOf(Globals::playerID), kRequested);
    EXPECT_EQ(AllianceManager::playerAllianceRank, kRequested);
    // The leader reads the board from id 0, its beginning. The content is the bare text key, so
    // the hint that stood in the untouched message field was not sent as the player's words.
    const Value board = m_Server.callAs(leader, "getAllianceMessages", listOf(0))[1];
    EXPECT_EQ(board[0]["content"].asText(), "alliance_chat_join_request") << "no message came with it";
    ASSERT_TRUE(queued<AllianceInfoDialog>());
    EXPECT_EQ(queued<AllianceInfoDialog>()->infoText(), LocalizationManager::msg("alliance_join_request_sent"));

    // The request closed the first screen, so the tabs are judged on one opened afterwards.
    const auto again = open();
    EXPECT_TRUE(shown(*again, AllianceDialog::kJoinTab)) << "a request is not a membership";
    EXPECT_FALSE(shown(*again, AllianceDialog::kMyAllianceTab));
}

// The page asks an open alliance by request too; the server lets the player in at once, and the game says that the
// player joined, not that a request waits.
TEST_F(AllianceScreens, AskingAnOpenAllianceLetsThePlayerInAtOnce) {
    // With 0 the alliance is open, which changes the button's words and what the same request
    // leads to.
    found(m_Server.addPlayer("Ada"), "Open Skies", 0);
    const auto dialog = open();
    ASSERT_EQ(dialog->joinPanel().list().rows().size(), 1U);
    tapRow(*dialog->joinPanel().list().rows()[0]);
    EXPECT_EQ(joinLabel(dialog->alliancePage()), LocalizationManager::msg("alliance_join")) << "an open one is joined";
    EXPECT_NE(LocalizationManager::msg("alliance_join"), LocalizationManager::msg("alliance_join_ask"));
    savePicture("alliance-page-open");
    tapAndSettle(dialog->alliancePage(), MyAlliancePanel::kJoinButton);
    const auto message = queued<CreateJoinMessageDialog>();
    ASSERT_TRUE(message);
    savePicture("alliance-join-message");
    tapAndSettle(*message, "OkButtonMC");

    EXPECT_EQ(AllianceManager::playerAllianceRank, kCadet);
    ASSERT_TRUE(AllianceManager::playerAlliance);
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Open Skies");
    // Gathers all the notices still open and not just one, so that a notice of a waiting request
    // beside the one of joining would fail the test.
    std::vector<std::string> notices;
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        if (const auto notice = refCast<AllianceInfoDialog>(dialog); notice && !notice->isClosed())
            notices.push_back(notice->infoText());
    }
    EXPECT_THAT(notices, ElementsAre(LocalizationManager::msg("alliance_joined_notification", {"Open Skies"})));
    const auto page = DialogManager::getDialogByType<AllianceDialog>();
    ASSERT_TRUE(page) << "the player's new alliance is shown";
    EXPECT_TRUE(shown(*page, AllianceDialog::kMyAllianceTab));
}

TEST_F(AllianceScreens, TheSearchSendsWhatWasTypedAndSaysWhenNothingCameBack) {
    found(m_Server.addPlayer("A"), "Red Comets");
    found(m_Server.addPlayer("B"), "Blue Moons");
    const auto dialog = open();
    tapAndSettle(*dialog, AllianceDialog::kSearchTab);
    SearchAlliancesPanel& search = dialog->searchPanel();
    ASSERT_TRUE(search.visible());
    EXPECT_FALSE(dialog->joinPanel().visible());
    EXPECT_FALSE(shown(search, SearchAlliancesPanel::kNoResults));

    // The field still holds its start text here. It counts as nothing typed, so both alliances
    // come back.
    tapAndSettle(search, SearchAlliancesPanel::kSearchButton);
    EXPECT_EQ(search.list().rows().size(), 2U) << "the start text is not searched for";

    search.child<HudText>(SearchAlliancesPanel::kInput).setText("nothing like it");
    tapAndSettle(search, SearchAlliancesPanel::kSearchButton);
    EXPECT_TRUE(search.list().rows().empty());
    EXPECT_TRUE(shown(search, SearchAlliancesPanel::kNoResults));

    // The word is part of "Blue Moons" and in small letters, so the search has to match within a
    // name and without regard to case.
    search.child<HudText>(SearchAlliancesPanel::kInput).setText("moon");
    tapAndSettle(search, SearchAlliancesPanel::kSearchButton);
    ASSERT_EQ(search.allianceList().size(), 1U);
    EXPECT_EQ(search.allianceList()[0]->name, "Blue Moons");
    // The search before this one showed the words for no results; a search that finds something
    // has to hide them again.
    EXPECT_FALSE(shown(search, SearchAlliancesPanel::kNoResults));
    savePicture("alliance-search");
}

TEST_F(AllianceScreens, FoundingAsksForThePriceAndTakesTheLunarOnceTheServerHasTheAlliance) {
    const int cost = AllianceManager::allianceStartCostLunar();
    player().setLevel(40);  // so that the experience of spending brings no new level and its reward
    // Five more than the price, so that the 5 left at the end shows the price taken in full and
    // just once.
    player().setCurrency(cost + 5);
    const auto dialog = open();
    tapAndSettle(*dialog, AllianceDialog::kCreateTab);
    CreateAlliancePanel& form = dialog->createPanel();
    ASSERT_TRUE(form.visible());
    // The spaces around the name are there to be trimmed: the alliance is expected as "Starfall"
    // both in the form and after the founding.
    typeInto(form.child<HudText>(CreateAlliancePanel::kNameInput), "  Starfall  ");
    typeInto(form.child<HudText>(CreateAlliancePanel::kDescriptionInput), "Onwards");
    // Two steps up and one down at 50 medals a step: 50, 100, then 50 again.
    tapAndSettle(form, CreateAlliancePanel::kMoreMedalsButton);
    tapAndSettle(form, CreateAlliancePanel::kMoreMedalsButton);
    tapAndSettle(form, CreateAlliancePanel::kFewerMedalsButton);
    tapAndSettle(form, CreateAlliancePanel::kPrivateButton);
    EXPECT_EQ(form.pendingAlliance().memberMinMedals(), 50);
    EXPECT_EQ(form.child<HudText>(CreateAlliancePanel::kNameInput).getTrimmedText(), "Starfall")
        << "pressing the form's buttons keeps the typed name";
    savePicture("alliance-create");

    tapAndSettle(form, CreateAlliancePanel::kSaveButton);
    const auto question = queued<ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    EXPECT_EQ(player().currency(), cost + 5) << "nothing is paid before the server agrees";
    tapAndSettle(*question, "OkButtonMC");
    // Waits once more, so that whatever follows from the founding's answer, down to the screen
    // that comes back, is done before the checks.
    settle();
    frames();

    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(player().currency(), 5);
    ASSERT_TRUE(AllianceManager::playerAlliance);
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Starfall");
    EXPECT_EQ(AllianceManager::playerAlliance->isPrivate, 1);
    EXPECT_EQ(AllianceManager::playerAlliance->memberMinMedals(), 50);
    EXPECT_EQ(AllianceManager::playerAllianceRank, kLeader);
    const auto reopened = queued<AllianceDialog>();
    ASSERT_TRUE(reopened) << "the alliance screen comes back on the new alliance";
    EXPECT_TRUE(reopened->alliancePage().visible());
    EXPECT_TRUE(shown(reopened->alliancePage(), MyAlliancePanel::kEditButton));
    EXPECT_TRUE(shown(*reopened, AllianceDialog::kMyAllianceTab));
    EXPECT_FALSE(shown(*reopened, AllianceDialog::kCreateTab));

    // The founder has been told; the next refresh, as at the next start, does not tell them that they joined.
    DialogManager::closeAll();
    frames();
    // The dialogs were closed above, so a notice found after this refresh would be a new one.
    AllianceManager::refreshPlayerAlliance();
    settle();
    frames();
    EXPECT_FALSE(queued<AllianceInfoDialog>());
}

TEST_F(AllianceScreens, ACaptainEditsAllButTheNameAndTheMotto) {
    // The player is a captain under Ada, so the form opens for an alliance that somebody else
    // leads.
    ownAlliance(kCaptain);
    const auto dialog = open();
    ASSERT_TRUE(dialog->alliancePage().visible());
    tapAndSettle(dialog->alliancePage(), MyAlliancePanel::kEditButton);
    CreateAlliancePanel& form = dialog->createPanel();
    ASSERT_TRUE(form.visible());
    EXPECT_EQ(form.child<HudText>(CreateAlliancePanel::kNameInput).getText(), "Nightwings");
    // The field's type decides whether it takes typing; the name is still shown in it, as the line
    // before checks.
    EXPECT_FALSE(form.child<HudText>(CreateAlliancePanel::kNameInput).textField().type() == display::TextField::kInput)
        << "fixed for a captain";
    // One step from 0, which gives the 50 expected after the save.
    tapAndSettle(form, CreateAlliancePanel::kMoreMedalsButton);
    tapAndSettle(form, CreateAlliancePanel::kSaveButton);
    EXPECT_TRUE(dialog->isClosed()) << "an edit goes at once";
    settle();
    frames();
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Nightwings");
    EXPECT_EQ(AllianceManager::playerAlliance->memberMinMedals(), 50);
    ASSERT_TRUE(queued<AllianceInfoDialog>());
    EXPECT_EQ(queued<AllianceInfoDialog>()->infoText(), LocalizationManager::msg("alliance_edit_success"));
}

// However long a member's name, up to the longest that the game allows, it is drawn at the size of a short one and at
// the same height in its row, on another alliance's page and on the player's own.
TEST_F(AllianceScreens, EveryMembersNameIsDrawnAtOneSizeAndHeightUpToTheLongestNameAllowed) {
    const std::string longest = "Wilhelmina Mayer";
    // Ties the sample to the limit, 16 characters here: if the limit changes, the test stops and
    // asks for a new longest name instead of quietly trying a shorter one.
    ASSERT_EQ(longest.size(), static_cast<std::size_t>(Player::kMaxNameLength));
    const std::int64_t leader = m_Server.addPlayer("Isolde Varga", {{"medals", 140}});
    const int allianceId = found(leader, "Lantern Keepers");
    member(leader, allianceId, "Noor Castellane", 420, kCadet);
    member(leader, allianceId, longest, 29, kCadet);
    // Used for both pages. A failed ASSERT in here leaves the lambda and not the test, so the test
    // goes on to its next page.
    const auto namesLookAlike = [](const AllianceMemberScrollCollection& list) {
        const auto& rows = list.rows();
        ASSERT_EQ(rows.size(), list.memberList().size());
        ASSERT_GE(rows.size(), 3U);
        // The row is a display object, so the element that wraps it is looked up first and the
        // name's text field taken from that.
        const auto name = [&](std::size_t row) {
            return &list.getChildElementByDisplay<HudElement>(*rows[row])->child<HudText>("friend$name").textField();
        };
        // The row's own position is taken off, so that a name further down the list can be
        // compared with the first.
        const auto heightInRow = [&](std::size_t row) {
            return test::drawnWordsOf(*name(row)).y - rows[row]->getBounds(nullptr).y;
        };
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Adds the member's name to any failure in this round, which would otherwise tell no
            // row.
            SCOPED_TRACE(name(row)->text());
            EXPECT_DOUBLE_EQ(test::drawnTextSize(*name(row)), test::drawnTextSize(*name(0)));
            // The text size has to agree, but the height may be off by half a unit.
            EXPECT_NEAR(heightInRow(row), heightInRow(0), 0.5);
            EXPECT_THAT(test::textFaults(*rows[row]), testing::IsEmpty());
        }
    };

    // The player is not a member yet, so the same alliance is first shown as somebody else's.
    const auto other = open(allianceId);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->alliancePage().visible());
    namesLookAlike(other->alliancePage().memberList());
    savePicture("alliance-page-long-names-other");
    DialogManager::closeAll();

    // The player joins on the server, past the screen, so the game learns of it from the refresh
    // below.
    m_Server.callAs(Globals::playerID, "joinAlliance", listOf(allianceId));
    // Marks the leader as seen playing, so that on the player's own page that row can show a last
    // activity beside the name while others show none.
    m_Server.onServer([&](server::Context& context) { context.players.markActive(leader); });
    refresh();
    const auto own = open();
    ASSERT_TRUE(own);
    namesLookAlike(own->alliancePage().memberList());
    savePicture("alliance-page-long-names-own");
}

TEST_F(AllianceScreens, TheMemberListPutsTheMostMedalsFirstAndOffersWhatTheRankAllows) {
    const auto ids = ownAlliance(kCaptain);
    m_Server.callAs(ids[0], "setAlliancePrivate", listOf(1));  // so that a request waits
    // Eve's request has to be still waiting when the list is read: a player who has only asked
    // must not appear among the members.
    m_Server.callAs(m_Server.addPlayer("Eve"), "joinAllianceRequest", listOf(AllianceManager::playerAllianceId, ""));
    // `ids[2]` is Cy, who stands in row 2 with 120 medals. Bo in row 0 is left unmarked, which
    // gives the checks below a member of either kind.
    m_Server.onServer([&](server::Context& context) { context.players.markActive(ids[2]); });
    refresh();
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    EXPECT_THAT(namesOf(list), ElementsAre("Bo", "Ada", "Cy", "Zed")) << "900, 300, 120 and none; Eve only asked";
    const auto& rows = list.rows();
    ASSERT_EQ(rows.size(), 4U);
    const auto lastActive = [&](std::size_t row) {
        return rows[row]->getChildByName(AllianceMemberScrollCollectionItem::kLastActive);
    };
    frames();
    EXPECT_FALSE(lastActive(3)->visible()) << "the player's own row tells no last activity";
    EXPECT_FALSE(lastActive(0)->visible()) << "a member never seen playing has no time to tell";
    EXPECT_FALSE(rows[0]->getChildByName(AllianceMemberScrollCollectionItem::kLastActiveCaption)->visible());
    ASSERT_TRUE(lastActive(2)->visible()) << "a member playing now";
    EXPECT_EQ(list.getChildElementByDisplay<HudElement>(*rows[2])
                  ->child<HudText>(AllianceMemberScrollCollectionItem::kLastActive)
                  .getText(),
              LocalizationManager::msg("chat_time_ago_seconds", {0}));
    // Places are counted from 1, so row 3, the player's, shows 4.
    EXPECT_EQ(list.getChildElementByDisplay<HudElement>(*rows[3])->child<HudText>(HudValueNames::kValueIndex).getText(),
              "4")
        << "the player's own row has no options button and shows its place where the button would be";
    savePicture("alliance-page-own");

    tap(*list.getChildElementByDisplay<HudElement>(*rows[0]), AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    const auto options = list.memberOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(list.selectedMemberIndex(), 0);
    // The match is exact and in order, so a button too many, such as the one for the leader's
    // rank, would fail here too.
    EXPECT_THAT(options->shownButtons(),
                ElementsAre(AllianceMemberOptions::kProfileButton, AllianceMemberOptions::kGiftButton,
                            AllianceMemberOptions::kKickOutButton, AllianceMemberOptions::kLieutenantButton))
        << "a captain over a cadet";
    // One button serves both ways, and its words follow from the member's present rank: a cadet is
    // promoted to lieutenant, while the leader's test below finds a captain demoted to it.
    EXPECT_EQ(options->child<AllianceRankButton>(AllianceMemberOptions::kLieutenantButton)
                  .getChildElement<HudText>()
                  ->getText(),
              LocalizationManager::msg("alliance_promote", {LocalizationManager::msg("alliance_rank_lieutenant")}));
    // The grey is a filter on the row, so a count of 1 means greyed and an empty list means back
    // to normal.
    EXPECT_EQ(rows[1]->filters().size(), 1U) << "the other rows are greyed";
    savePicture("alliance-member-options");

    tapAndSettle(*options, AllianceMemberOptions::kKickOutButton);
    EXPECT_EQ(list.selectedMemberIndex(), -1) << "a handled tap closes the pop-up";
    EXPECT_TRUE(rows[1]->filters().empty());
    // The pop-up is already gone at this point, and removing the member still waits for the OK of
    // a question.
    const auto question = queued<ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    tapAndSettle(*question, "OkButtonMC");
    settle();
    frames();
    // The server goes on answering a rank for Bo, the one for removed members, so this tells a
    // removal from a player who never joined.
    EXPECT_EQ(rankOf(ids[1]), kRemoved);
    const auto back = queued<AllianceDialog>();
    ASSERT_TRUE(back) << "the screen comes back after the change";
    // Read from the screen that came back, because `list` belongs to the one opened at the start.
    EXPECT_THAT(namesOf(back->alliancePage().memberList()), ElementsAre("Ada", "Cy", "Zed"));
}

// A gift sent from a member's pop-up greys that member's own gift button on the row, as a gift sent from the row does;
// the other members' buttons stay lit while gifts are left to give.
TEST_F(AllianceScreens, AGiftFromTheMembersPopUpGreysTheGiftButtonOnTheirRow) {
    ownAlliance(kCadet);
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    ASSERT_THAT(namesOf(list), ElementsAre("Bo", "Ada", "Cy", "Zed"));
    // Without a gift to give, a grey button would prove nothing, so this and the lit button below
    // are settled before the tap.
    ASSERT_TRUE(player().canGiveGift());
    // The return type is spelled out because a lambda would otherwise return the button by value,
    // and the test needs the one in the row. The row is looked up again at each call.
    const auto rowGift = [&](std::size_t row) -> ButtonElement& {
        return list.getChildElementByDisplay<HudElement>(*list.rows()[row])
            ->child<ButtonElement>(AllianceMemberScrollCollectionItem::kGiftButton);
    };
    frames();
    ASSERT_TRUE(rowGift(0).m_ButtonEnabled);
    tap(*list.getChildElementByDisplay<HudElement>(*list.rows()[0]),
        AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    const auto options = list.memberOptions();
    ASSERT_TRUE(options);
    tapAndSettle(*options, AllianceMemberOptions::kGiftButton);
    // With a member's id the question is whether that member can still get a gift; without one it
    // is whether the player has any left. The two together explain why Bo's button turns grey and
    // Ada's does not.
    ASSERT_FALSE(player().canGiveGift(list.memberList()[0]->friendID)) << "the gift went to Bo";
    ASSERT_TRUE(player().canGiveGift()) << "gifts are left for the others";
    frames();
    EXPECT_FALSE(rowGift(0).m_ButtonEnabled) << "Bo's row still offers a gift";
    EXPECT_TRUE(rowGift(1).m_ButtonEnabled);
    savePicture("alliance-gift-from-pop-up");
}

TEST_F(AllianceScreens, ALeaderSeesDemotionForACaptainAndAPressOutsideClosesThePopUp) {
    // Founded in the player's own name, which makes the player the leader. This happens on the
    // server, so the game learns of it from the refresh below.
    const int allianceId = found(Globals::playerID, "Nightwings");
    member(Globals::playerID, allianceId, "Cy", 120, kCaptain);
    refresh();
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    ASSERT_THAT(namesOf(list), ElementsAre("Cy", "Zed"));
    tap(*list.getChildElementByDisplay<HudElement>(*list.rows()[0]),
        AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    const auto options = list.memberOptions();
    ASSERT_TRUE(options);
    // Compared with a captain's choice over a cadet, a leader also gets the button for the
    // leader's rank.
    EXPECT_THAT(options->shownButtons(),
                ElementsAre(AllianceMemberOptions::kProfileButton, AllianceMemberOptions::kGiftButton,
                            AllianceMemberOptions::kKickOutButton, AllianceMemberOptions::kLieutenantButton,
                            AllianceMemberOptions::kLeaderButton));
    // From captain (1) to lieutenant (3) is a step down, so the same button now speaks of a
    // demotion.
    EXPECT_EQ(options->child<AllianceRankButton>(AllianceMemberOptions::kLieutenantButton)
                  .getChildElement<HudText>()
                  ->getText(),
              LocalizationManager::msg("alliance_demote", {LocalizationManager::msg("alliance_rank_lieutenant")}));

    // A point in the corner of the stage, away from the pop-up and the list.
    tap({5, 5});
    frames();
    EXPECT_EQ(list.selectedMemberIndex(), -1);
    // The pop-up is hidden and its selection cleared, which also takes the grey off the other
    // rows.
    EXPECT_FALSE(options->getDisplay()->visible());
    EXPECT_TRUE(list.rows()[1]->filters().empty());
}

// The pop-up of a member stands beside that member's options button, whichever row it is, and is raised where it
// would run past the bottom of the list.
TEST_F(AllianceScreens, TheMembersPopUpStandsBesideTheirRowAndWithinTheList) {
    const int allianceId = found(Globals::playerID, "Nightwings");
    // The falling medals fix the order of the rows. With four cadets and the player, who has none,
    // there are five rows, enough to try one high and one low in the list.
    for (const auto& [name, medals] : {std::pair{"Bo", 900}, {"Cy", 700}, {"Di", 500}, {"Ed", 300}})
        member(Globals::playerID, allianceId, name, medals, kCadet);
    refresh();
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    ASSERT_THAT(namesOf(list), ElementsAre("Bo", "Cy", "Di", "Ed", "Zed"));
    // Measures anew at each call, as does `popUp`, because the pop-up moves between the two taps.
    const auto optionsOf = [&](std::size_t row) {
        return list.rows()[row]->getChildByName(AllianceMemberScrollCollectionItem::kOptionsButton)->getBounds(nullptr);
    };
    const auto popUp = [&] { return list.memberOptions()->background()->getBounds(nullptr); };

    tap(*list.getChildElementByDisplay<HudElement>(*list.rows()[1]),
        AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    ASSERT_TRUE(list.memberOptions());
    EXPECT_EQ(list.selectedMemberIndex(), 1);
    // The tops are level and the pop-up's left edge meets the button's right edge, each to within
    // 1.
    EXPECT_NEAR(popUp().y, optionsOf(1).y, 1) << "beside the second row, not the first";
    EXPECT_NEAR(popUp().x, optionsOf(1).x + optionsOf(1).width, 1);

    // The pop-up of row 1 is still open here, so this tap has to bring it to row 3 and not merely
    // close it.
    tap(*list.getChildElementByDisplay<HudElement>(*list.rows()[3]),
        AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    savePicture("alliance-member-options-low");
    EXPECT_EQ(list.selectedMemberIndex(), 3);
    const Rect window = list.getDisplay()->getBounds(nullptr);
    // This low in the list the pop-up may be raised, so its top is not compared with the button's.
    // Instead its lower edge must stay within the list, and its top must lie above the button's
    // lower edge.
    EXPECT_LE(popUp().y + popUp().height, window.y + window.height + 1) << "the whole pop-up within the list";
    EXPECT_LT(popUp().y, optionsOf(3).y + optionsOf(3).height) << "and still level with the row's button";
}

TEST_F(AllianceScreens, OpenedForAnotherAllianceTheScreenShowsThatOneAndTheTabReturnsHome) {
    // The player belongs to Nightwings, so the page opened next has a home to return to.
    ownAlliance(kLieutenant);
    const int other = found(m_Server.addPlayer("Rex"), "Far Shore");
    const auto dialog = open(other);
    ASSERT_TRUE(dialog->alliancePage().visible());
    EXPECT_EQ(dialog->alliancePage().alliance()->name, "Far Shore");
    EXPECT_FALSE(shown(dialog->alliancePage(), MyAlliancePanel::kLeaveButton));
    EXPECT_FALSE(shown(dialog->alliancePage(), MyAlliancePanel::kJoinButton)) << "a member asks nobody";
    // The clip's current frame label tells whether the tab is drawn as the chosen one.
    const auto homeTabLit = [&] {
        return dialog->child<ButtonElement>(AllianceDialog::kMyAllianceTab).clip().currentLabel() == "selected";
    };
    savePicture("alliance-another-alliances-page");
    EXPECT_FALSE(homeTabLit()) << "another alliance's page is not the player's own";
    // The same page panel serves both alliances, so the tab has to change the alliance that it
    // holds and with it the buttons shown.
    tapAndSettle(*dialog, AllianceDialog::kMyAllianceTab);
    EXPECT_EQ(dialog->alliancePage().alliance()->name, "Nightwings");
    savePicture("alliance-own-page");
    EXPECT_TRUE(homeTabLit());
    EXPECT_TRUE(shown(dialog->alliancePage(), MyAlliancePanel::kLeaveButton));
    EXPECT_FALSE(shown(dialog->alliancePage(), MyAlliancePanel::kEditButton)) << "a lieutenant edits nothing";
}

// A look-up that fails ends the wait for that alliance: the home tab shows home, and the same alliance asked for again
// is looked up again.
TEST_F(AllianceScreens, AfterAFailedLookUpTheHomeTabAndTheNextLookUpBothWork) {
    ownAlliance(kLieutenant);
    const std::int64_t rex = m_Server.addPlayer("Rex");
    // The id after the newest alliance's belongs to none yet, so looking it up fails. The founding
    // further down is then asserted to receive this very id.
    const int unknown = found(rex, "Far Shore") + 1;
    const auto dialog = open(unknown);
    ASSERT_TRUE(dialog);
    // Makes three passes, each closing a notice if one is there and then running a frame in which
    // another can come up, so that none is in the way of the tab.
    for (int box = 0; box < 3; ++box) {
        if (const auto notice = DialogManager::getDialogByType<AllianceInfoDialog>()) notice->close();
        frames();
    }
    tapAndSettle(*dialog, AllianceDialog::kMyAllianceTab);
    ASSERT_TRUE(dialog->alliancePage().alliance());
    EXPECT_EQ(dialog->alliancePage().alliance()->name, "Nightwings") << "the home tab shows home";

    // The alliance comes to be, and a row that names it is tapped again.
    ASSERT_EQ(found(m_Server.addPlayer("Sol"), "Late Comers"), unknown);
    // Called directly and not through `open`, since the same screen is to take up the new look-up.
    // If it still counted this id as being waited for, it would ask for nothing and go on showing
    // Nightwings.
    HudCreationManager::allianceDialog(unknown);
    settle();
    frames();
    EXPECT_EQ(dialog->alliancePage().alliance()->name, "Late Comers") << "looked up again";
}

TEST_F(AllianceScreens, LeavingIsConfirmedFirst) {
    ownAlliance(kCadet);
    const auto dialog = open();
    // The button brings up a question; that the screen closed and the player is out of the
    // alliance is checked after its OK.
    tapAndSettle(dialog->alliancePage(), MyAlliancePanel::kLeaveButton);
    const auto question = queued<ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    tapAndSettle(*question, "OkButtonMC");
    settle();
    frames();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(AllianceManager::isInAlliance());
    ASSERT_TRUE(queued<AllianceInfoDialog>());
    EXPECT_EQ(queued<AllianceInfoDialog>()->infoText(), LocalizationManager::msg("alliance_leave_success"));
}

TEST_F(AllianceScreens, APlayerWithoutANameIsAskedForOneBeforeTheMessage) {
    found(m_Server.addPlayer("Ada"), "Nightwings");
    // Replaces the name from the set-up: a single letter counts as having no name.
    Globals::playerName = "Z";
    const auto dialog = open();
    tapRow(*dialog->joinPanel().list().rows()[0]);
    tapAndSettle(dialog->alliancePage(), MyAlliancePanel::kJoinButton);
    EXPECT_TRUE(queued<SetPlayerNameDialog>());
    // The request must not go on beside the question for a name, so the message dialog has to be
    // absent.
    EXPECT_FALSE(queued<CreateJoinMessageDialog>());
}

TEST_F(AllianceScreens, AMembersTitleIsShownOnceHoweverOftenTheRowIsDrawn) {
    const auto ids = ownAlliance(kCadet);
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    const auto row = list.getChildElementByDisplay<AllianceMemberScrollCollectionItem>(*list.rows()[0]);
    ASSERT_TRUE(row);
    // The name's height before any title is shown, from which the shift is measured at the end.
    const double nameY = list.rows()[0]->getChildByName(AllianceMemberScrollCollectionItem::kName)->y();
    const auto title = make<PlayerTitle>();
    title->m_Index = 3;
    title->m_Loc = "alliance_title";
    title->m_Blue = 40;
    // Puts a single title in place of the game's list; the manager is then initialised again so
    // that it works from this one.
    GlobalDataManager::setList(PlayerTitleManager::kPlayerTitleAlias, std::vector{title});
    PlayerTitleManager::init();
    // `ids[1]` is Bo, whose 900 medals put the row first, so this record belongs to the `row`
    // taken above.
    const Ref<PlayerInfoVO> info = PlayerInfoManager::getCachedPlayerInfo(ids[1]);
    ASSERT_TRUE(info) << "the member list asked for every member's public record";
    info->m_PlayerTitle = title->m_Index;
    // If each drawing moved the name by `kTitleShift` again, four of them would leave it four
    // shifts up instead of the one expected.
    for (int redraw = 0; redraw < 4; ++redraw) {
        row->updateDisplay();
        frames();
    }
    EXPECT_TRUE(row->titleShown());
    EXPECT_EQ(row->child<HudText>(AllianceMemberScrollCollectionItem::kTitle).getText(), title->getTitle());
    EXPECT_EQ(list.rows()[0]->getChildByName(AllianceMemberScrollCollectionItem::kName)->y(),
              nameY - AllianceMemberScrollCollectionItem::kTitleShift);
}

TEST_F(AllianceScreens, TheProfileOpensAtOnceWhenThePlayerAndTheInfoAreAtHand) {
    const auto ids = ownAlliance(kCaptain);
    // Loads Bo's game beforehand. Together with the cached info checked below, this leaves the
    // profile nothing to wait for.
    loadOtherPlayer(ids[1]);
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    ASSERT_TRUE(PlayerInfoManager::getCachedPlayerInfo(ids[1]));
    tap(*list.getChildElementByDisplay<HudElement>(*list.rows()[0]),
        AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    tapAndSettle(*list.memberOptions(), AllianceMemberOptions::kProfileButton);
    // Runs a few frames more, so that a loading dialog that came up late or failed to close would
    // be seen.
    frames(3);
    EXPECT_FALSE(queued<CourtesyLoadingDialog>()) << "no wait is left behind";
    EXPECT_EQ(list.selectedMemberIndex(), -1);
}

TEST_F(AllianceScreens, AProfileThatTheServerKnowsNothingOfEndsTheWait) {
    ownAlliance(kCaptain);
    const auto dialog = open();
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    tap(*list.getChildElementByDisplay<HudElement>(*list.rows()[0]),
        AllianceMemberScrollCollectionItem::kOptionsButton);
    frames();
    // A member row of a player whose account is gone.
    const auto ghost = make<FriendsInfoVO>();
    // An id that no player added here is meant to have, so the server has nothing to tell of it.
    ghost->friendID = 987654;
    ghost->name = "Ghost";
    ghost->allianceId = AllianceManager::playerAllianceId;
    ghost->allianceRank = kCadet;
    // Replaces Bo in the open pop-up by hand, because the server's member list holds no such
    // player to tap on.
    list.memberOptions()->setMember(ghost);
    tapAndSettle(*list.memberOptions(), AllianceMemberOptions::kProfileButton);
    frames(3);
    EXPECT_FALSE(queued<CourtesyLoadingDialog>()) << "no wait is left behind";
    EXPECT_FALSE(queued<PlayerInfoDialog>());
    // The flag is static and so outlives the dialogs: left set by a profile that never opened, it
    // would carry over into whatever comes next.
    EXPECT_FALSE(ChatWindow::s_KeepExtended);
}

}  // namespace
}  // namespace driftkin
