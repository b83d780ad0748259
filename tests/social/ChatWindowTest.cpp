// The chat window on the packed symbols: which tab it opens on, the pages and captions of the room buttons, and the
// hold that keeps it open under a dialog.

#include "game/hud/HudEvent.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/social/ChatWindow.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/social/GlobalChatManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Builds the chat window on its display symbol, presses its buttons by name and checks the active
// tab, the page of rooms and whether the window is still on screen. A test first sets the rooms,
// the tutorial index and the alliance, then calls open() to build the window and extend() to slide
// it in, because the first opening picks its tab from that state. The hold flag and the player's
// alliance are static and outlive a window, so TearDown resets them.
constexpr int kPastTheTutorial = 1000;

class ChatWindows : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Two pages of four rooms; a test that needs other numbers calls useRooms again before
        // open().
        useRooms(8, 4);
    }

    void TearDown() override {
        ChatWindow::keepExtended(false);
        AllianceManager::playerAlliance = nullptr;
        // The pointer is null when a test has already cleaned up and dropped its window.
        if (m_Window) m_Window->cleanup();
        RulesTest::TearDown();
    }

    // The tuning is one row, the total and then the rooms per page. It is written before init() so
    // that the manager starts from the new numbers, and the language is chosen last.
    static void useRooms(int total, int perPage) {
        test::setTuning(Macro::kGlobalChatRooms, {{static_cast<double>(total), static_cast<double>(perPage)}});
        GlobalChatManager::init();
        GlobalChatManager::setChatLanguage("en");
    }

    // The reference points to the window that m_Window holds, so it is valid only until m_Window
    // is cleared or open() is called again.
    ChatWindow& open() {
        const auto display = display::createSymbol(ChatWindow::kSymbol);
        display->setX(-300);
        dialogLayer->addChild(display);
        m_Window = make<ChatWindow>(*display, nullptr);
        m_Window->initVariables();
        m_Window->initCompleted();
        frames();
        return *m_Window;
    }

    /// Extends the window and lets it slide in.
    void extend() {
        m_Window->extend();
        // Ten frames are enough for the slide to end; the tests wait as long after a retract
        // before they look at the window's parent.
        frames(10);
    }

    // Triggers the element directly, without aiming at a point on the screen, so a test can also
    // press a button that is hidden.
    void press(const std::string& name) { m_Window->child<ButtonElement>(name).trigger(); }

    static void unlockGlobalChat() { save().setTutorialIndex(kPastTheTutorial); }

    // Searches for a filter equal to the highlight, so other filters on the button do not matter.
    bool highlit(const std::string& name) {
        const auto& filters = m_Window->child(name).getDisplay()->filters();
        return std::ranges::find(filters, display::Filter(ButtonElement::s_HighlightFilter)) != filters.end();
    }

    Ref<ChatWindow> m_Window;
};

TEST_F(ChatWindows, TheFirstOpeningChoosesTheTabThatSuitsThePlayerAndReopeningKeepsIt) {
    unlockGlobalChat();
    ChatWindow& window = open();
    extend();
    // With no alliance and the global chat unlocked, the window picks the global tab.
    EXPECT_TRUE(window.isActivePanel(ChatWindow::kChatPanelGlobal));
    EXPECT_TRUE(window.globalChatPanel()->isEnabled());
    EXPECT_FALSE(window.allianceChatPanel()->isEnabled());
    EXPECT_TRUE(shown(window, "roomAButton"));
    EXPECT_TRUE(highlit("roomAButton")) << "room 0 is the current room";
    EXPECT_FALSE(highlit("roomBButton"));

    window.retract();
    frames(10);
    EXPECT_FALSE(window.globalChatPanel()->isEnabled());
    EXPECT_EQ(window.getDisplay()->parent(), nullptr) << "slid out, it leaves the screen";

    // Meanwhile the player joined an alliance, and took its tab; the choice holds for the next opening.
    AllianceManager::playerAlliance = make<AllianceVO>();
    window.setActivePanel(ChatWindow::kChatPanelAlliance);
    // The retract took the display off its parent, so it has to be added again before the window
    // can slide in.
    dialogLayer->addChild(window.getDisplay());
    extend();
    EXPECT_TRUE(window.isActivePanel(ChatWindow::kChatPanelAlliance));
    EXPECT_TRUE(window.allianceChatPanel()->isEnabled());
    EXPECT_FALSE(shown(window, "joinAllianceReminder"));
    EXPECT_FALSE(shown(window, "roomAButton"));
}

TEST_F(ChatWindows, APlayerInAnAllianceOrOutsideTheGlobalChatStartsOnTheAllianceTab) {
    // Set before the window is opened, since the tab is chosen at the first opening.
    AllianceManager::playerAlliance = make<AllianceVO>();
    unlockGlobalChat();
    ChatWindow& window = open();
    extend();
    EXPECT_TRUE(window.isActivePanel(ChatWindow::kChatPanelAlliance)) << "whatever the tutorial";

    // Without an alliance, the alliance tab shows the reminder to join one.
    AllianceManager::playerAlliance = nullptr;
    window.setActivePanel(ChatWindow::kChatPanelAlliance);
    frames();
    EXPECT_TRUE(shown(window, "joinAllianceReminder"));
    savePicture("chat-alliance-reminder");
    // The alliance tab is the active one, yet its panel stays disabled while there is no alliance
    // to talk to.
    EXPECT_FALSE(window.allianceChatPanel()->isEnabled());
    EXPECT_FALSE(shown(window, "leftArrow"));
    EXPECT_EQ(window.roomAName(), "") << "captions only while the global chat is shown";
}

TEST_F(ChatWindows, TheArrowsPageThroughTheRoomsInStepsOfFour) {
    struct Case {
        int total;
        // The index of the first room on the page after each press of the right arrow.
        std::vector<int> rightPages;
        // The same index after one press of the left arrow on the first page, which wraps to the
        // last page.
        int leftFromFirst;
    };
    // Pages start at multiples of four. With 8 rooms there are pages 0 and 4, so right gives 4, 0,
    // 4 and left from 0 gives 4; with 12 rooms right gives 4, 8, 0 and left from 0 gives 8.
    const std::vector<Case> cases = {{8, {4, 0, 4}, 4}, {12, {4, 8, 0}, 8}};
    unlockGlobalChat();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.total);
        useRooms(each.total, 4);
        ChatWindow& window = open();
        extend();
        // Captions count from 1 while rooms and pages count from 0.
        EXPECT_EQ(window.roomAName(), "1");
        EXPECT_EQ(window.roomDName(), "4");
        savePicture("chat-rooms-" + std::to_string(each.total));
        for (const int page : each.rightPages) {
            press("rightArrow");
            EXPECT_EQ(window.currentChatRoomsRange(), page);
        }
        while (window.currentChatRoomsRange() != 0) press("rightArrow");
        press("leftArrow");
        EXPECT_EQ(window.currentChatRoomsRange(), each.leftFromFirst);
        // The page index changes at once, but the captions are read only after a frame: page 4
        // starts with "5" and page 8 with "9".
        frames();
        EXPECT_EQ(window.roomAName(), std::to_string(each.leftFromFirst + 1));
        // Paging does not change the room: the player is still in room 0.
        EXPECT_FALSE(highlit("roomAButton")) << "the current room is not on this page";
        m_Window->cleanup();
        // Dropped so that TearDown does not clean up the same window a second time.
        m_Window = nullptr;
    }
}

TEST_F(ChatWindows, WithNoMoreRoomsThanButtonsTheArrowsAndTheMissingRoomsAreHidden) {
    unlockGlobalChat();
    useRooms(3, 4);
    ChatWindow& window = open();
    extend();
    for (const char* arrow : {"leftArrow", "rightArrow"}) {
        EXPECT_FALSE(shown(window, arrow));
        EXPECT_FALSE(enabled(window, arrow));
    }
    EXPECT_TRUE(shown(window, "roomCButton"));
    EXPECT_FALSE(shown(window, "roomDButton")) << "there is no fourth room";
    // The press reaches the hidden button, whose room index 3 does not exist with three rooms, so
    // the current room has to stay 0.
    press("roomDButton");
    EXPECT_EQ(window.currentChatRoom(), 0);
}

TEST_F(ChatWindows, WhileHeldTheWindowStaysOpenButItsCloseTabStillSaysSo) {
    unlockGlobalChat();
    ChatWindow& window = open();
    extend();
    int closings = 0;
    window.addEventListener(ChatWindow::kEventChatWindowClosed, [&closings] { ++closings; });

    ChatWindow::keepExtended(true);
    press("closeTab");
    frames(10);
    // The closing is announced even though the hold keeps the window where it is.
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(window.isExtended());
    EXPECT_NE(window.getDisplay()->parent(), nullptr);

    // A room change holds the window open until the room has been fetched.
    ChatWindow::keepExtended(false);
    // The hold was released just before, so the flag found set below comes from this press.
    press("roomBButton");
    EXPECT_TRUE(ChatWindow::s_KeepExtended);
    window.retract();
    EXPECT_TRUE(window.isExtended()) << "a retract during the room change is ignored";
    EXPECT_EQ(window.currentChatRoom(), 1);
    // The listener refers to the local counter, which is gone by the time TearDown cleans up the
    // window.
    window.removeEventListeners(ChatWindow::kEventChatWindowClosed);
    takeProblems();
}

}  // namespace
}  // namespace driftkin
