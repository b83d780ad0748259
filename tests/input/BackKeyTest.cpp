#include "engine/input/InputManager.h"
#include "game/screen/Game.h"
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

}  // namespace
}  // namespace driftkin::test
