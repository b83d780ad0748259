// A desktop player leaves the game as desktop games are left: Escape on the homeworld, through the window's own key
// path, asks whether to quit, and Escape again declines.

#include "game/hud/dialog/ConfirmationDialog.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

void pressEscape() {
    Application& application = Application::current();
    application.keyDown({.keyCode = display::kKeyEscape});
    application.keyUp({.keyCode = display::kKeyEscape});
    Journey::runFor(1000);
}

TEST_F(Journey, EscapeOnTheHomeworldAsksWhetherToQuitAndEscapeAgainGoesOnPlaying) {
    start(Save::afterTutorial());
    ASSERT_FALSE(DialogManager::hasDialog());
    pressEscape();
    const auto question = refCast<ConfirmationDialog>(DialogManager::getActive());
    ASSERT_TRUE(question) << "Escape asks";
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("android_quit_game_title"));
    savePicture("journey-quit-question");
    pressEscape();
    EXPECT_FALSE(DialogManager::hasDialog()) << "Escape again is a no";
    EXPECT_TRUE(playing());
    pressEscape();
    EXPECT_TRUE(refCast<ConfirmationDialog>(DialogManager::getActive())) << "and the question can be asked again";
}

}  // namespace
}  // namespace driftkin::test
