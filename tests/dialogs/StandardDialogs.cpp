#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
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

// A full storage lost the level's lunar, and the dialog that the level opens says so under its figure.
DRIFTKIN_DIALOG_CASE(LevelUpWithAFullStorage) {
    constexpr int kLevelWithAnItem = 8;
    Player& player = DialogTable::player();
    player.setLevel(kLevelWithAnItem - 1);
    player.setCurrency(player.getMaxCurrency());
    player.incLevel();
    removeLevelUpSplash();
    // The level brings a tutorial text too; the table looks at the level's own dialog.
    const std::vector<Ref<Dialog>> open = DialogManager::queuedDialogs();
    for (const Ref<Dialog>& other : open) {
        if (!refCast<LevelUpDialog>(other)) DialogManager::closeDialog(other);
    }
    return DialogManager::getDialogByType<LevelUpDialog>();
}

DRIFTKIN_DIALOG_CASE(PlayerName) {
    return HudCreationManager::setPlayerNameDialog({});
}

}  // namespace driftkin::test
