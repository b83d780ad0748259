// A reload that comes just after the player has chosen a starter, before the change is uploaded.

#include "game/GameLoader.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/network/TransactionManager.h"
#include "platform/services/NativeAlert.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

/// What asks for the reload: the game itself, or the server, which also ends the session.
enum Cause : int { kGameReload, kServerReset };

class StarterReload : public Journey, public testing::WithParamInterface<std::tuple<Cause, int>> {
protected:
    void chooseTheStarter() {
        runUntil(&Journey::playing);
        runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
        runFor(500);
        readNotices();
        ASSERT_TRUE(refCast<SelectFirstPetDialog>(DialogManager::getActive())) << "the starters are offered";
        tap(SelectFirstPetDialog::kConfirmButton);
    }
};

TEST_P(StarterReload, KeepsTheChosenStarter) {
    const auto [cause, millis] = GetParam();
    chooseTheStarter();
    runFor(millis);
    if (cause == kGameReload) {
        GameLoader::forceReload();
    } else {
        TransactionManager::resetClientMessage();
        runUntil([] { return NativeAlert::current() != nullptr; });
        NativeAlert::current()->press(0);
    }
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && Journey::playing(); });
    runFor(2000);
    EXPECT_FALSE(DialogManager::getDialogByType<SelectFirstPetDialog>()) << "the starters are offered again";
    EXPECT_EQ(Player::player->pets.size(), 1u);
    reloadFromTheServer();
    EXPECT_EQ(savedBeasts().size(), 1u) << "the server keeps the starter";
}

INSTANTIATE_TEST_SUITE_P(AtOnceOrLater, StarterReload,
                         testing::Combine(testing::Values(kGameReload, kServerReset), testing::Values(0, 50, 1200)));

}  // namespace
}  // namespace driftkin::test
