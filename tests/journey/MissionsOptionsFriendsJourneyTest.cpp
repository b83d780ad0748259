#include "game/hud/dialog/missions/AchievementsDialog.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

void tapAt(Point point) {
    Application::current().pointerDown(point);
    Journey::frame();
    Application::current().pointerUp(point);
    Journey::runFor(500);
}

void closeEveryDialog() {
    for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
        DialogManager::onAndroidBackButton();
        Journey::runFor(500);
    }
}

TEST_F(Journey, TheMissionsOptionsAndFriendsButtonsOfTheHudOpenTheirDialogs) {
    runUntil(&Journey::playing);
    runFor(2000);
    closeEveryDialog();
    ASSERT_FALSE(DialogManager::hasDialog());
    const Ref<MainHud> hud = Game::getInstance()->m_MainHud;
    struct Case {
        const char* button;
        std::function<bool()> opened;
    };
    const std::vector<Case> cases = {
        {"AchievementsButtonMC", [] { return DialogManager::getDialogByType<AchievementsDialog>() != nullptr; }},
        {"OptionsButtonMC", [] { return DialogManager::getDialogByType<GameOptionsDialog>() != nullptr; }},
        {"FriendsButtonMC", [] { return DialogManager::getDialogByType<FriendsDialog>() != nullptr; }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        const auto button = hud->findChild<ButtonElement>(each.button);
        ASSERT_TRUE(button);
        // A new player's tutorial keeps some of them hidden; their tap does the same.
        if (button->getDisplay()->visible()) {
            const Rect area = button->getButtonHitArea();
            tapAt({area.x + area.width / 2, area.y + area.height / 2});
        } else {
            button->trigger();
        }
        runFor(1000);
        EXPECT_TRUE(each.opened());
        savePicture(std::string("journey-") + each.button);
        closeEveryDialog();
        EXPECT_FALSE(DialogManager::hasDialog());
    }
}

}  // namespace
}  // namespace driftkin::test
