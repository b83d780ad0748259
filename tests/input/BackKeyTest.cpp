#include "engine/input/InputManager.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/screen/Game.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

/// Escape on the interface's stage, with the input manager listening as in the game.
class BackKey : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        InputManager::init();
    }

    void press() {
        stage->keyDown(display::kKeyEscape);
        frames();
    }
};

TEST_F(BackKey, InPlayItAsksBeforeQuittingAndAskingAgainDeclines) {
    Game::forceSetGameMode(GAME_MODE_PLAY);
    press();
    ASSERT_TRUE(DialogManager::getActive());
    // The open question takes the key, and the answer is no: the game goes on.
    press();
    EXPECT_FALSE(DialogManager::getActive());
    // Declining let go of the question, so it can be asked once more.
    press();
    EXPECT_TRUE(DialogManager::getActive());
}

TEST_F(BackKey, OnTheMapWithNothingOpenItDoesNothing) {
    Game::forceSetGameMode(GAME_MODE_MAP);
    press();
    EXPECT_FALSE(DialogManager::getActive());
}

TEST_F(BackKey, ADialogInFrontOfTheChatWindowHeldOpenTakesTheKeyFirst) {
    const Ref<Game> game = make<Game>();
    game->m_MainHud = make<MainHud>();
    stage->addChild(game->m_MainHud->getDisplay());
    // The HUD keeps its chat window off the display until it slides out; the window is held out, as while it changes
    // rooms, so that a message opens in front of it.
    ChatWindow& window = game->m_MainHud->child<ChatWindow>(ChatWindow::kSymbol);
    game->m_MainHud->getDisplayAsContainer()->addChild(window.getDisplay());
    window.extend();
    ChatWindow::keepExtended(true);
    HudCreationManager::errorDialog("The room is full.");
    frames();
    ASSERT_TRUE(DialogManager::getActive());
    ASSERT_TRUE(game->m_MainHud->isChatWindowOpen()) << "a held window stays out under a dialog";

    press();
    EXPECT_FALSE(DialogManager::getActive()) << "the dialog in front closes";
    EXPECT_TRUE(game->m_MainHud->isChatWindowOpen()) << "the window behind it stays";
    // The message let go of the window as it closed, so the next press slides it back.
    press();
    frames(10);
    EXPECT_FALSE(game->m_MainHud->isChatWindowOpen());
    EXPECT_FALSE(DialogManager::getActive());
}

}  // namespace
}  // namespace driftkin::test
