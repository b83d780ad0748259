/*
 * Opens the dialogs for crystals, for training a beast to the maximum and for sharing or naming a
 * pet. Most creators only pass their arguments on; crystalizePetDialog also settles which beasts
 * may be offered and can end without a dialog of its own.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"
#include "game/hud/dialog/beasts/crystals/CrystalPetConfirmations.h"
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/hud/dialog/beasts/crystals/PetShareCompleteDialog.h"
#include "game/hud/dialog/beasts/crystals/SetPetNameDialog.h"
#include "game/hud/dialog/beasts/crystals/TrainToMaxDialogs.h"
#include "game/player/Player.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newCrystalDialog(CrystalDataVO& crystalData, ConfirmationCallback callback) {
    return openDialog<NewCrystalDialog>(crystalData, std::move(callback));
}

Ref<Dialog> HudCreationManager::sellCrystalDialog(CrystalDataVO& crystalData, ConfirmationCallback callback) {
    return openDialog<SellCrystalDialog>(crystalData, std::move(callback));
}

// The title and the info text come in as plain strings, where the confirmations further down take
// a ConfirmationOptions.
Ref<Dialog> HudCreationManager::purchaseTrainToMaxDialog(const std::vector<MissingRune>& runes, int money, int stargems,
                                                         ConfirmationCallback callback, const std::string& title,
                                                         const std::string& info) {
    return openDialog<PurchaseTrainToMaxDialog>(runes, money, stargems, std::move(callback), title, info);
}

Ref<Dialog> HudCreationManager::prepurchaseTrainToMaxDialog(Pet& pet, int cost, ConfirmationCallback callback) {
    return openDialog<PrepurchaseTrainToMaxDialog>(pet, cost, std::move(callback));
}

// Takes the candidates from the caller, or looks them up from the player when the list is empty.
// Returns null both when no beast is eligible and when a crystallizer dialog already exists, so
// the result has to be checked before use.
Ref<Dialog> HudCreationManager::crystalizePetDialog(Tile& tile, const std::vector<Ref<Pet>>& validPetList) {
    // A copy, because the caller's list is const while this one may be replaced and is moved into
    // the dialog at the end.
    std::vector<Ref<Pet>> eligible = validPetList;
    if (eligible.empty() && Player::player) {
        // Only beasts looked up here pass through CrystalRules; a list supplied by the caller is
        // used as it stands. The two exclusion flags are joined with a bitwise or into one
        // argument.
        eligible = CrystalRules::removeImproperCrystalPets(
            tile, Player::player->getHabitatAndCryoPets(Player::kHabitatPetExcludeBreeding |
                                                        Player::kHabitatPetExcludeFusion));
    }
    // Without a player the lookup is skipped, so an empty list from the caller ends here as well.
    if (eligible.empty()) {
        openNotice("infodialog_16_title", "infodialog_64_info");
        return nullptr;
    }
    // Keeps a second crystallizer from being opened. As this comes after the check for an empty
    // list, a call without candidates shows the notice even while the dialog is open.
    if (DialogManager::getDialogByType<CrystalizePetDialog>()) return nullptr;
    Ref<Dialog> dialog = openDialog<CrystalizePetDialog>(tile, std::move(eligible));
    if (!TutorialManager::isTutorialDialogViewed(CrystalizePetDialog::kCrystallizerTutorialDialog)) {
        // The viewed mark is only read here, not set.
        TutorialManager::showTutorialDialog(CrystalizePetDialog::kCrystallizerTutorialDialog);
    }
    return dialog;
}

Ref<Dialog> HudCreationManager::petShareCompleteDialog(const std::string& url, const std::string& beastUrl) {
    return openDialog<PetShareCompleteDialog>(url, beastUrl);
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPet(ConfirmationCallback callback,
                                                             const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogCrystalPet>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPetTheBest(ConfirmationCallback callback,
                                                                    const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogCrystalPetTheBest>(std::move(callback), options);
}

// Takes a TextInputCallback, where the two confirmations above take a ConfirmationCallback.
Ref<Dialog> HudCreationManager::confirmationDialogSetPetNameDialog(TextInputCallback callback,
                                                                   const ConfirmationOptions& options) {
    return unshiftDialog<SetPetNameDialog>(std::move(callback), options);
}

}  // namespace driftkin
