/*
 * Opens the dialogs for a newly gained beast, for choosing the first one and for confirming a
 * sale. The first choice also asks for the intro tutorial once its dialog is open.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/NewPetStatsDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newPetDialog(Pet& pet, const std::string& source, Callback<void()> callback) {
    return openDialog<NewPetDialog>(pet, source, std::move(callback));
}

Ref<Dialog> HudCreationManager::newPetStatsDialog(Pet& pet, CrystalDataVO& crystal) {
    return openDialog<NewPetStatsDialog>(pet, crystal);
}

Ref<Dialog> HudCreationManager::selectFirstPetDialog() {
    const auto dialog = openDialog<SelectFirstPetDialog>();
    // Asked for on each call; the viewed mark is neither checked nor set here.
    TutorialManager::showTutorialDialog(TutorialManager::kDialogIntro);
    return dialog;
}

Ref<Dialog> HudCreationManager::confirmationDialogSellPet(ConfirmationCallback callback,
                                                          const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSellPet>(std::move(callback), options);
}

// The callback takes no argument, unlike that of confirmationDialogSellPet, so it is not told a
// result and the caller cannot tell answers apart by it.
Ref<Dialog> HudCreationManager::confirmationDialogSellPetFromIncubation(Callback<void()> callback,
                                                                        const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSellPetFromIncubation>(std::move(callback), options);
}

}  // namespace driftkin
