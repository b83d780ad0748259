// The list of the global chat on the packed symbols: which rows it keeps, how reported and muted messages look, and
// what the options of a message offer to players, moderators and administrators.

#include "game/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/MascotButton.h"
#include "game/hud/dialog/social/AdminPlayerTitleDialog.h"
#include "game/hud/dialog/social/GlobalChatOptions.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/dialog/social/GlobalChatScrollItem.h"
#include "game/hud/social/ChatWindow.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

using List = GlobalChatScrollCollection;
// SetUp makes this the allowed flag count. A message with three flags shows as reported to
// everybody, while one with a single flag does so just when the player reported it.
constexpr int kReportThreshold = 3;
// The author that message() falls back on. Tests take kOther + 1 and kOther + 2 for further
// authors, so these ids must stay different from kPlayerId, whose messages count as the player's
// own.
constexpr std::int64_t kOther = 40;

// The id doubles as the creation time, so a higher id is a newer message. Both content fields
// start with the same words, and the tests then read m_Content to see whether the list has put a
// report or mute line in their place.
Ref<GlobalChatMessageVO> message(int id, std::int64_t author = kOther, int type = 1, int flags = 0) {
    auto made = make<GlobalChatMessageVO>();
    made->m_Id = id;
    made->m_AuthorId = author;
    made->m_AuthorName = "Zed";
    made->m_Type = type;
    made->m_FlagCount = flags;
    made->m_Content = made->m_OriginalContent = "message " + std::to_string(id);
    made->m_CreationTime = id;
    return made;
}

/// Newest first, as the chat manager keeps them.
List::Messages messages(int newest, int count) {
    List::Messages made;
    // Counts down from the newest id: messages(80, 10) gives 80 to 71, and messages(70, 70) gives
    // 70 to 1.
    for (int id = newest; id > newest - count; --id) made.push_back(message(id));
    return made;
}

// A test calls open(), hands messages over with show(), and then looks at rows by message id. The
// fixture keeps the list in m_List, so the helpers below work on whichever list was opened last.
class GlobalChatList : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The limit has to be in the tuning before a list is shown, since the tests expect three
        // flags to hide a message's words.
        test::setTuning(Macro::kMaxFlagInappropriateCount, {{kReportThreshold}});
        // Makes kPlayerId the local player, which is what lets a message with that author count as
        // the player's own and lose its options button.
        Globals::playerID = kPlayerId;
    }

    void TearDown() override {
        // The flag is static and would outlive a test that stopped while the title tool was open,
        // so it is reset here for the next test.
        ChatWindow::keepExtended(false);
        // The list is null if a test never opened one or has already cleaned it up itself. It has
        // to go before the base class tears down the stage and the game state around it.
        if (m_List) m_List->cleanup();
        RulesTest::TearDown();
    }

    // Puts a new list on the stage and takes it through its start in the order of variables,
    // completion and enabling. It overwrites m_Panel and m_List without cleaning up the former
    // list, so a test that opens twice must call cleanup() in between.
    List& open() {
        const auto holder = make<display::Sprite>();
        stage->addChild(holder);
        // The panel is made before the list is added, so that the list has one widget, made here.
        m_Panel = make<HudElement>(*holder, nullptr);
        const auto display = display::createSymbol(List::kSymbol);
        holder->addChild(display);
        // The list gets the display and the panel separately: the display is already on the stage
        // under the holder, and the panel is the parent widget that the list joins on the next
        // line.
        m_List = make<List>(*display, m_Panel);
        m_Panel->addChildElement(*m_List);
        m_List->initVariables();
        m_List->initCompleted();
        m_List->enable();
        return *m_List;
    }

    /// A list made anew in the language: its rows and options take the words of the language that they were made in.
    List& openIn(int language) {
        // The language is switched before the new list is made. In the other order the rows and
        // options would still carry the words of the former language.
        LocalizationManager::setLanguage(language);
        if (m_List) m_List->cleanup();
        return open();
    }

    // Needs a list from open(). The order of the messages is kept, so index 0 of shownMessages()
    // is the first one passed in.
    void show(const List::Messages& shown) {
        // The messages travel as a named variable of the widget, and updateCollection() then
        // builds the rows from it. Without that second call the rows would still be those of the
        // former messages.
        m_List->addVariable(shown, HudValueNames::kValueChatMessageList);
        m_List->updateCollection();
        frames();
    }

    // Gives null for a message without a row, which is how the tests check that one is not shown.
    Ref<display::MovieClip> row(int id) const { return m_List->getGlobalChatScrollItemMC(id); }
    // Any filter on the row counts as grey, whether it comes from a report, a mute or the open
    // options. The row must exist, as it is dereferenced unchecked; the same holds for the two
    // helpers below.
    bool grey(int id) const { return !row(id)->filters().empty(); }
    bool hasOptionsButton(int id) const { return row(id)->getChildByName(List::kOptionsButtonName)->visible(); }

    void tapOptionsOf(int id) {
        // The options button is a part of the row, not a widget: the tap goes to its middle.
        const auto button = row(id)->getChildByName(List::kOptionsButtonName);
        // The button's position is relative to its row, so its middle is worked out there and then
        // turned into stage coordinates. A button at x 200 that is 40 wide is tapped at x 220 of
        // the row.
        tap(row(id)->localToGlobal({button->x() + button->width() / 2, button->y() + button->height() / 2}));
        frames();
    }

    // The widget that the list is made with and added to. It is replaced together with the list on
    // each open().
    Ref<HudElement> m_Panel;
    // Null before the first open(). Tests that clean the list up themselves set it back to null,
    // so that TearDown does not clean it up a second time.
    Ref<List> m_List;
};

// Works with the limit of fifty rows: of the ids 70 to 1 the list shows 70 to 21, which makes 20
// the first one left out.
TEST_F(GlobalChatList, ItShowsTheFirstFiftyAndKeepsTheRowsOfMessagesStillShown) {
    open();
    const List::Messages first = messages(70, 70);
    show(first);
    ASSERT_EQ(m_List->shownMessages().size(), 50U);
    EXPECT_EQ(m_List->shownMessages().front()->m_Id, 70);
    EXPECT_FALSE(row(20)) << "the 51st is not shown";
    // The rows of 21 to 60 as they are now. The pointers serve for comparison alone, because the
    // rows of 21 to 30 are dropped by the second show.
    std::map<int, display::MovieClip*> before;
    for (int id = 21; id <= 60; ++id) before[id] = row(id).get();
    const display::MovieClip* dropped = row(21).get();

    // Ten newer messages push the ten oldest shown out.
    List::Messages later = messages(80, 10);
    // The new messages go in front, giving the ids 80 to 1. The first fifty of these are 80 to 31,
    // so 30 is the newest one that loses its row.
    later.insert(later.end(), first.begin(), first.end());
    show(later);
    EXPECT_EQ(m_List->shownMessages().size(), 50U);
    EXPECT_FALSE(row(30)) << "pushed out";
    for (int id = 31; id <= 70; ++id) EXPECT_EQ(row(id).get(), before.contains(id) ? before[id] : row(id).get());
    EXPECT_EQ(row(35).get(), before[35]) << "a message still shown keeps its row";
    // The row of the newest message is not the one that message 21 had before it was pushed out.
    EXPECT_NE(row(80).get(), dropped);
    // y grows downwards, so the smaller value is the higher row.
    EXPECT_LT(row(80)->y(), row(70)->y()) << "the newest on top";

    // An empty list of messages has to clear the rows rather than leave the last ones standing.
    show({});
    EXPECT_TRUE(m_List->shownMessages().empty());
}

// One message for each reason: 1 is plain, 2 has reached the flag limit, 3 is the player's own, 4
// is a system message, 5 was reported by the player and 6 is by a muted author.
TEST_F(GlobalChatList, ReportedAndMutedMessagesAndThePlayersOwnShowTheirWay) {
    open();
    // The report and the mute are recorded before the messages are shown, so the rows must pick
    // them up when they are built. Message 5 has one flag, below the limit of three, and is hidden
    // on the player's report alone.
    player().reportGlobalChatMessage(5);
    player().mutePlayer(kOther + 1);
    show({message(1), message(2, kOther, 1, kReportThreshold), message(3, kPlayerId), message(4, kOther, 3),
          message(5, kOther, 1, 1), message(6, kOther + 1)});
    const std::string reported = LocalizationManager::msg("report_message");

    EXPECT_FALSE(grey(1));
    EXPECT_TRUE(hasOptionsButton(1));
    for (const int id : {2, 5}) {
        SCOPED_TRACE(id);
        // The indexes follow the order in which show() received the messages: id 2 stands at 1 and
        // id 5 at 4.
        EXPECT_EQ(m_List->shownMessages()[id == 2 ? 1 : 4]->m_Content, reported);
        EXPECT_TRUE(grey(id));
        EXPECT_FALSE(hasOptionsButton(id)) << "whoever wrote it";
    }
    EXPECT_FALSE(hasOptionsButton(3)) << "the player's own";
    EXPECT_FALSE(hasOptionsButton(4)) << "a system message";
    // A muted author's row is grey like a reported one but keeps its button, because the options
    // are where the mute can be lifted.
    EXPECT_TRUE(grey(6));
    EXPECT_TRUE(hasOptionsButton(6)) << "so that the author can be unmuted";
    EXPECT_EQ(m_List->shownMessages()[5]->m_Content, LocalizationManager::msg("muted_player"));

    // Going through the manager changes rows that are already on screen. No show() and no frame
    // comes between the call and the check.
    GlobalChatManager::unmutePlayer(kOther + 1);
    EXPECT_FALSE(grey(6));
    GlobalChatManager::mutePlayer(kOther);
    EXPECT_TRUE(grey(1));
    // Message 2 is by the author muted just now, but it was grey before that because of its flags,
    // and the mute must not disturb this.
    EXPECT_TRUE(grey(2)) << "still reported";
}

// Three authors with one message each, so the greying of the open options can be told apart from
// the greying of a mute.
TEST_F(GlobalChatList, TheOptionsGreyTheOtherAuthorsAndMutingFromThemGreysTheAuthor) {
    open();
    show({message(1), message(2, kOther + 1), message(3, kOther + 2)});
    tapOptionsOf(1);
    // The list remembers whose options are open by author, not by message, and -1 stands for none.
    ASSERT_EQ(m_List->optionsAuthorId(), kOther);
    // The same object is used again after closing and reopening: closing hides the options and
    // does not discard them.
    const Ref<GlobalChatOptions> options = m_List->options();
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->getDisplay()->visible());
    EXPECT_FALSE(grey(1));
    EXPECT_TRUE(grey(2));
    EXPECT_TRUE(grey(3));
    // The mute button is one clip with two faces, and its current label tells which of them is up.
    EXPECT_EQ(options->child(GlobalChatOptions::kMuteButton).clip().currentLabel(), "mute");

    options->child<ButtonElement>(GlobalChatOptions::kMuteButton).trigger();
    frames();
    EXPECT_TRUE(player().isPlayerMuted(kOther));
    // Muting closes the options by itself. The greying they laid over the others goes with them,
    // while row 1 turns grey for the mute.
    EXPECT_EQ(m_List->optionsAuthorId(), -1);
    EXPECT_FALSE(options->getDisplay()->visible());
    EXPECT_TRUE(grey(1));
    EXPECT_FALSE(grey(2)) << "the others lose the greying of the options";
    EXPECT_FALSE(grey(3));

    // Opened on a muted author, the options grey nobody else, and offer to unmute.
    tapOptionsOf(1);
    // The author is muted by now, so the options take the other path: row 2 stays as it is and the
    // button turns to its unmute face.
    EXPECT_EQ(m_List->optionsAuthorId(), kOther);
    EXPECT_FALSE(grey(2));
    EXPECT_EQ(options->child(GlobalChatOptions::kMuteButton).clip().currentLabel(), "unmute");
    EXPECT_THAT(test::textFaults(*options->getDisplay()), testing::IsEmpty())
        << "the button's other face is translated";
    tapOptionsOf(1);
    EXPECT_EQ(m_List->optionsAuthorId(), -1) << "a second tap closes them";
}

/// The words of the options' buttons that run past the face of their button: its outline and the lip below it.
std::vector<std::string> wordsPastTheirButtons(GlobalChatOptions& options) {
    // Widths of the drawn edge, in the units of the button's bounds. The lip is taken off at the
    // bottom on top of the outline there.
    constexpr double kOutline = 3.5;
    constexpr double kLip = 5;
    std::vector<std::string> faults;
    for (const Ref<HudElement>& child : options.childElements()) {
        const Ref<display::DisplayObject> button = child->getDisplay();
        // The children also hold widgets that are not buttons, and buttons that the player has no
        // right to see; neither has a face to check.
        if (!refCast<ButtonElement>(child) || !test::shown(*button)) continue;
        const Rect box = button->getBounds(nullptr);
        // For a button of 100 by 50 at the origin the face runs from 3.5 to 96.5 across and from
        // 3.5 to 41.5 down, as the bottom loses 5 and 3.5.
        const Rect face =
            Rect::fromEdges(box.x + kOutline, box.y + kOutline, box.right() - kOutline, box.bottom() - kLip - kOutline);
        test::visitTexts(*button, [&](const display::TextField& field) {
            // A field that is empty or hidden draws no words, so its size says nothing about the
            // fit.
            if (field.text().empty() || !test::shown(field)) return;
            // The half unit of slack on each side keeps rounding in the text measurement from
            // counting as a fault.
            if (!face.inflated(0.5, 0.5).containsRect(test::drawnWordsOf(field)))
                faults.push_back(fmt::format("\"{}\" runs past {}", field.text(), button->name()));
        });
    }
    return faults;
}

/// Where the shown buttons of the options do not stand as an even column: each as tall as the first and as far below
/// the one above it, and the backdrop reaching a little past the last.
std::vector<std::string> unevenButtons(GlobalChatOptions& options) {
    // Hidden buttons are left out, so a gap left behind by one of them shows up as an uneven
    // distance between its neighbours.
    std::vector<Rect> boxes;
    for (const Ref<HudElement>& child : options.childElements()) {
        if (refCast<ButtonElement>(child) && test::shown(*child->getDisplay()))
            boxes.push_back(child->getDisplay()->getBounds(nullptr));
    }
    // The children need not be in the order in which they stand, and the gaps below make sense
    // just between direct neighbours from top to bottom.
    std::ranges::sort(boxes, {}, &Rect::y);
    std::vector<std::string> faults;
    // Begins at the second button, so with none or one there is nothing to compare and boxes[1] is
    // never read out of range.
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        if (std::abs(boxes[i].height - boxes[0].height) > 0.5)
            faults.push_back(fmt::format("button {} is {} tall, the first {}", i, boxes[i].height, boxes[0].height));
        const double gap = boxes[i].y - boxes[i - 1].bottom();
        // The first gap is the measure for the rest. With heights of 30 and tops at 0, 40 and 85
        // it is 10, and the 15 above button 2 is reported.
        const double firstGap = boxes[1].y - boxes[0].bottom();
        if (std::abs(gap - firstGap) > 0.5)
            faults.push_back(fmt::format("{} above button {}, {} above the second", gap, i, firstGap));
    }
    return faults;
}

// In every language both faces of the mute button hold their words, which may take two lines, the options stand in an
// even column, and the muted author's line reads whole.
TEST_F(GlobalChatList, BothFacesOfTheMuteButtonAndTheMutedLineReadWholeInEveryLanguage) {
    // kLanguageMax is one past the last language. The trace names the language in a failure, as
    // the same checks run for all of them.
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        SCOPED_TRACE(language);
        LocalizationManager::setLanguage(language);
        // The options take the words of the language that they were made in.
        if (m_List) m_List->cleanup();
        open();
        show({message(1), message(2, kOther + 1)});
        // Message 1 is by an author who is not muted at this point, so the options open with the
        // mute face first.
        tapOptionsOf(1);
        const Ref<GlobalChatOptions> options = m_List->options();
        ASSERT_TRUE(options);
        EXPECT_THAT(wordsPastTheirButtons(*options), testing::IsEmpty()) << "to mute";
        EXPECT_THAT(unevenButtons(*options), testing::IsEmpty()) << "to mute";
        EXPECT_THAT(test::smallTexts(*options->getDisplay()), testing::IsEmpty()) << "to mute";
        // Muting goes through the button itself, so the options close here and are opened again
        // below on the new message by the same author.
        options->child<ButtonElement>(GlobalChatOptions::kMuteButton).trigger();
        frames();
        ASSERT_TRUE(player().isPlayerMuted(kOther));
        // A message that comes in after the mute shows the muted author's line.
        show({message(3), message(1), message(2, kOther + 1)});
        // Message 3 was passed first and therefore stands at index 0.
        EXPECT_EQ(m_List->shownMessages()[0]->m_Content, LocalizationManager::msg("muted_player"));
        EXPECT_THAT(test::textFaults(*row(3)), testing::IsEmpty()) << "the muted line";
        tapOptionsOf(3);
        // An assertion, because the checks after it would otherwise measure the mute face a second
        // time and pass without having seen the other one.
        ASSERT_EQ(options->child(GlobalChatOptions::kMuteButton).clip().currentLabel(), "unmute");
        EXPECT_THAT(wordsPastTheirButtons(*options), testing::IsEmpty()) << "to unmute";
        EXPECT_THAT(unevenButtons(*options), testing::IsEmpty()) << "to unmute";
        EXPECT_THAT(test::smallTexts(*options->getDisplay()), testing::IsEmpty()) << "to unmute";
        EXPECT_THAT(test::textFaults(*options->getDisplay()), testing::IsEmpty());
        savePicture(fmt::format("global-chat-unmute-{}", language));
        // Lifts the mute again, since the player outlives the list of this language. Without it
        // the next language would begin on the unmute face.
        options->child<ButtonElement>(GlobalChatOptions::kMuteButton).trigger();
        frames();
        ASSERT_FALSE(player().isPlayerMuted(kOther));
    }
    // The language is shared by the whole program, so it is set back for the tests that follow.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// A message that has only just come in reads "just now" in the language's own words, whole in the corner of its row.
TEST_F(GlobalChatList, AMessageJustSentSaysSoWholeInEveryLanguage) {
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        SCOPED_TRACE(language);
        openIn(language);
        const auto sent = message(1);
        // message() sets the time to the id, which would be long ago here. The server's own clock
        // gives an age of about nothing.
        sent->m_CreationTime = TimeManager::getServerTime();
        show({sent});
        const auto age = refCast<display::TextField>(row(1)->getChildByName("chatMessage$secondsAgo"));
        ASSERT_TRUE(age);
        EXPECT_EQ(age->text(), LocalizationManager::msg("chat_time_ago_seconds"));
        // A wording with a number filled in, such as "0 seconds ago", would fail here.
        EXPECT_THAT(age->text(), testing::Not(testing::HasSubstr("0"))) << "no count of seconds";
        EXPECT_THAT(test::textFaults(*row(1)), testing::IsEmpty());
        savePicture(fmt::format("global-chat-just-now-{}", language));
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// Reports through the button and follows the effect on the player's record, on the row and on the
// message itself.
TEST_F(GlobalChatList, ReportingFromTheOptionsRecordsItAndGreysTheRow) {
    open();
    show({message(1), message(2)});
    tapOptionsOf(2);
    EXPECT_TRUE(m_List->options()->child<ButtonElement>(GlobalChatOptions::kReportButton).m_ButtonEnabled);
    m_List->options()->child<ButtonElement>(GlobalChatOptions::kReportButton).trigger();
    frames();
    // The report is remembered for the player, so the same message cannot be reported twice.
    EXPECT_FALSE(player().canReportGlobalChatMessage(2));
    EXPECT_TRUE(grey(2));
    EXPECT_FALSE(hasOptionsButton(2));
    EXPECT_FALSE(grey(1));
    // Message 2 began with no flags. One report by the player lifts its count straight to the
    // limit of three, not to one, which hides it in this list at once.
    EXPECT_EQ(m_List->shownMessages()[1]->m_FlagCount, kReportThreshold);
    takeProblems();
}

TEST_F(GlobalChatList, AnAuthorsTitleShowsAboveTheTextAndGoesWhenItIsTakenAway) {
    PlayerTitleManager::init();
    // Kept because the title is taken away later on this very record. The rows look the author up
    // by player id, so the record has to be there before the messages are shown.
    const Ref<PlayerInfoVO> info = PlayerInfoManager::playerInfoFromObject(
        ValueMap{{"player_id", kOther}, {"username", "Zed"}, {"playerTitle", 1}});
    // 77 is a title number that the game has no entry for, and the row must then look like one
    // without a title.
    PlayerInfoManager::playerInfoFromObject(
        ValueMap{{"player_id", kOther + 1}, {"username", "Ann"}, {"playerTitle", 77}});
    open();
    show({message(1), message(2, kOther + 1)});
    const auto item = m_List->getGlobalChatScrollItem(1);
    // Row 2 shows no title, so the height of its text is the measure for row 1 both with the title
    // and after it has gone.
    const double plainTop = m_List->getGlobalChatScrollItem(2)->child("chatMessage$content").getDisplay()->y();
    EXPECT_TRUE(item->showsTitle());
    EXPECT_EQ(textOf(*item, "title"), LocalizationManager::msg("player_title_moderator"));
    EXPECT_GT(item->child("chatMessage$content").getDisplay()->y(), plainTop) << "the text moves down";
    EXPECT_FALSE(m_List->getGlobalChatScrollItem(2)->showsTitle()) << "a title that the game does not have";

    // -1 stands for no title. Changing the record does not redraw the row, so the list is told to
    // update its display.
    info->m_PlayerTitle = -1;
    m_List->updateDisplay();
    frames();
    EXPECT_FALSE(item->showsTitle());
    EXPECT_EQ(item->child("chatMessage$content").getDisplay()->y(), plainTop);
}

// The messages 1, 3 and 4 share an author who is in an alliance, so the mascot missing from 3 and
// 4 comes from their type and not from the author.
TEST_F(GlobalChatList, AChatMessageShowsTheMascotOfItsAuthorsAllianceWhichLeadsThere) {
    constexpr int kAllianceId = 12;
    addBuilding(BuildingConstants::kBuildingTypeCommTower, 1);
    PlayerInfoManager::playerInfoFromObject(
        ValueMap{{"player_id", kOther}, {"username", "Zed"}, {"alliance_id", kAllianceId}, {"alliance_rank", 4}});
    PlayerInfoManager::playerInfoFromObject(ValueMap{{"player_id", kOther + 1}, {"username", "Ann"}});
    open();
    show({message(1), message(2, kOther + 1), message(3, kOther, 2), message(4, kOther, 3)});
    // Looks the button up anew by its symbol in the row of the given message. The result is null
    // if the row has none, hence the assertion before the first use.
    const auto mascot = [&](int id) {
        return m_List->getGlobalChatScrollItem(id)->findChild<ButtonElement>(PlayerMascotButton::kSymbol);
    };
    ASSERT_TRUE(mascot(1));
    EXPECT_TRUE(mascot(1)->getDisplay()->visible());
    EXPECT_TRUE(mascot(1)->m_ButtonEnabled) << "the author is a member of an alliance";
    // Without an alliance the mascot still stands in the row but is disabled, so being visible and
    // being enabled are checked apart.
    EXPECT_TRUE(mascot(2)->getDisplay()->visible());
    EXPECT_FALSE(mascot(2)->m_ButtonEnabled) << "the author is in no alliance";
    EXPECT_FALSE(mascot(3)->getDisplay()->visible()) << "only a chat message has one";
    EXPECT_FALSE(mascot(4)->getDisplay()->visible());
    savePicture("global-chat-mascots");

    // A real tap rather than trigger(), so the button has to be reachable inside its row as well.
    tap(*m_List->getGlobalChatScrollItem(1), PlayerMascotButton::kSymbol);
    const auto screen = queued<AllianceDialog>();
    ASSERT_TRUE(screen) << "the mascot opens the alliance screen";
    EXPECT_EQ(screen->viewAllianceId(), kAllianceId);
}

// Both authors name alliance 9 and differ in rank alone: 1 is its captain, while 7 has asked to
// join and does not count as a member yet.
TEST_F(GlobalChatList, APlayersMessageShowsTheMascotOfTheAuthorsAllianceWhichLeadsThereOnlyForAMember) {
    PlayerInfoManager::playerInfoFromObject(
        ValueMap{{"player_id", kOther}, {"username", "Zed"}, {"alliance_id", 9}, {"alliance_rank", 1}});
    PlayerInfoManager::playerInfoFromObject(
        ValueMap{{"player_id", kOther + 1}, {"username", "Ann"}, {"alliance_id", 9}, {"alliance_rank", 7}});
    open();
    show({message(1), message(2, kOther + 1), message(3, kOther, GlobalChatMessageVO::kMessageTypeSticky),
          message(4, kOther, GlobalChatMessageVO::kMessageTypeSystem)});
    const auto mascot = [&](int id) {
        return m_List->getGlobalChatScrollItem(id)->getChildElementByDisplayType<ButtonElement>(
            GlobalChatScrollItem::kMascotSymbol);
    };
    ASSERT_TRUE(mascot(1)) << "the row holds the author's mascot";
    EXPECT_TRUE(mascot(1)->getDisplay()->visible());
    EXPECT_TRUE(mascot(1)->m_ButtonEnabled) << "a captain's alliance";
    EXPECT_TRUE(mascot(2)->getDisplay()->visible());
    EXPECT_FALSE(mascot(2)->m_ButtonEnabled) << "one who has only asked to join";
    EXPECT_FALSE(mascot(3)->getDisplay()->visible()) << "sticky";
    EXPECT_FALSE(mascot(4)->getDisplay()->visible()) << "system";

    // The member's mascot takes the tap itself, inside its row, and leads towards the alliance screen.
    const auto tapMascot = [&](int id) {
        const auto display = mascot(id)->getDisplay();
        // The middle of the mascot, worked out from its own size and turned into stage
        // coordinates.
        tap(display->localToGlobal({display->width() / 2, display->height() / 2}));
        frames();
    };
    // The disabled mascot is tapped first, while no dialog is open. After the other tap an active
    // dialog would prove nothing about this one.
    tapMascot(2);
    EXPECT_FALSE(DialogManager::getActive()) << "a disabled mascot leads nowhere";
    tapMascot(1);
    EXPECT_TRUE(DialogManager::getActive());
    // The mascot lies within the row, and a tap on it must not also count as a tap on the row's
    // options.
    EXPECT_EQ(m_List->optionsAuthorId(), -1) << "no options open";
}

// The title button belongs to the administrators, so the player's type is set before the list and
// its options are made.
TEST_F(GlobalChatList, TheTitleToolHoldsTheChatAndHandsTheOptionsBackWhenItCloses) {
    PlayerTitleManager::init();
    player().m_PlayerType = Player::kPlayerTypeAdmin;
    open();
    show({message(1)});
    tapOptionsOf(1);
    m_List->options()->child<ButtonElement>(GlobalChatOptions::kTitleButton).trigger();
    frames();
    const auto tool = DialogManager::getDialogByType<AdminPlayerTitleDialog>();
    ASSERT_TRUE(tool);
    ASSERT_EQ(DialogManager::getActive(), tool);
    EXPECT_EQ(tool->playerId(), kOther);
    // While the tool is open the chat window is held extended, and closing the tool gives that up
    // again.
    EXPECT_TRUE(ChatWindow::s_KeepExtended);
    // A touch outside the options normally closes them, as the last tap of this test shows. With
    // the tool open that must not happen.
    tap({20, 20});
    EXPECT_EQ(m_List->optionsAuthorId(), kOther) << "a touch on the tool leaves the options open";

    // The back button closes the tool alone; the options beneath it keep their author.
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(tool->isClosed());
    EXPECT_FALSE(ChatWindow::s_KeepExtended);
    EXPECT_EQ(m_List->optionsAuthorId(), kOther);
    tap({1000, 700});
    EXPECT_EQ(m_List->optionsAuthorId(), -1) << "touches outside close the options again";
}

// The profile of an author whose player object something else already holds shows that object and leaves it to its
// holder: closing the profile, or the options going, must not release it.
TEST_F(GlobalChatList, TheProfileOfAnAuthorAlreadyAtHandLeavesThatPlayerToItsHolder) {
    // The test is the holder here: this reference must still be good, and registered under the id,
    // after the profile and the list have gone.
    const Ref<Player> held = Player::createInstance(kOther, {.playerID = kOther});
    // Marks the data as loaded, so the profile has nothing to wait for and no loading dialog comes
    // up.
    held->m_PlayerDataLoaded = true;
    open();
    show({message(1)});
    tapOptionsOf(1);
    m_List->options()->child<ButtonElement>(GlobalChatOptions::kProfileButton).trigger();
    frames();
    const auto profile = DialogManager::getDialogByType<PlayerInfoDialog>();
    ASSERT_TRUE(profile) << "the author's data is loaded already, so the profile opens at once";
    EXPECT_FALSE(DialogManager::getDialogByFlag(kDialogFlagLoading));
    // The player could be released at two points, when the profile closes and when the list with
    // its options goes. Both are passed before the checks.
    profile->close();
    frames();
    m_List->cleanup();
    m_List = nullptr;
    frames();
    // A live reference alone would not show a release, as the object stays in memory through it.
    // The flag and the lookup by id do.
    EXPECT_FALSE(held->m_Destroyed);
    EXPECT_EQ(Player::getInstance(kOther), held);
}

TEST_F(GlobalChatList, StaffSeeTheButtonsOfTheirRights) {
    // The rights that go with a player type. Gift and title share one value because they appear
    // together in these cases.
    struct Case {
        int type;
        bool silence;
        bool giftAndTitle;
    };
    // The types are not in order of rights: 3 may silence, while 2 may silence, give gifts and set
    // titles.
    for (const Case& each : {Case{0, false, false}, Case{3, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(each.type);
        // Set before open(), so that the options are made for a player who already has this type.
        player().m_PlayerType = each.type;
        open();
        show({message(1)});
        tapOptionsOf(1);
        GlobalChatOptions& options = *m_List->options();
        for (const char* always :
             {GlobalChatOptions::kProfileButton, GlobalChatOptions::kReportButton, GlobalChatOptions::kMuteButton})
            EXPECT_TRUE(shown(options, always)) << always;
        EXPECT_EQ(shown(options, GlobalChatOptions::kSilenceButton), each.silence);
        EXPECT_EQ(shown(options, GlobalChatOptions::kGiftButton), each.giftAndTitle);
        EXPECT_EQ(shown(options, GlobalChatOptions::kTitleButton), each.giftAndTitle);
        // With three, four or six of these buttons shown, the column has to close up so that the
        // hidden ones leave no holes.
        EXPECT_THAT(unevenButtons(options), testing::IsEmpty());
        if (each.giftAndTitle) savePicture("global-chat-options-staff");
        // Each case needs a list of its own, so this one is cleaned up before the next open()
        // overwrites it.
        m_List->cleanup();
        m_List = nullptr;
        frames();
    }
}

}  // namespace
}  // namespace driftkin
