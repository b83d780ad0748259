#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(Notice) {
    return HudCreationManager::errorDialog("The habitat is full.");
}

DRIFTKIN_DIALOG_CASE(NoFuel) {
    HudCreationManager::showNoFuelDialog();
    return DialogManager::queuedDialogs().back();
}

// Only the wait that opened it may end it.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(WaitForTheServer) {
    return HudCreationManager::courtesyLoadingDialog();
}

DRIFTKIN_DIALOG_CASE(Question) {
    return HudCreationManager::confirmationDialogSimple([](DialogResult) {},
                                                        {.title = "Sell it?", .info = "This cannot be undone."});
}

DRIFTKIN_DIALOG_CASE_THAT_STAYS(StarterChoice) {
    return HudCreationManager::selectFirstPetDialog();
}

DRIFTKIN_DIALOG_CASE(NewBeast) {
    const Ref<Pet> pet = DialogTable::addPet(3);
    return HudCreationManager::newPetDialog(*pet, "hatch", {});
}

DRIFTKIN_DIALOG_CASE(LevelUp) {
    return HudCreationManager::levelUpDialog();
}

// The level that opens raids unlocks a building too, so the dialog holds its payout, an item and the raids' line.
DRIFTKIN_DIALOG_CASE(LevelUpThatOpensRaids) {
    constexpr int kRaidsLevel = 6;
    DialogTable::player().setLevel(kRaidsLevel);
    return HudCreationManager::levelUpDialog();
}

DRIFTKIN_DIALOG_CASE(PlayerName) {
    return HudCreationManager::setPlayerNameDialog({});
}

}  // namespace driftkin::test
