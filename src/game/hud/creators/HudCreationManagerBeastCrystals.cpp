#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/hud/dialog/beasts/crystals/PetShareCompleteDialog.h"
#include "game/hud/dialog/beasts/crystals/SetPetNameDialog.h"
#include "game/hud/dialog/beasts/crystals/TrainToMaxDialogs.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newCrystalDialog(CrystalDataVO& crystalData, ConfirmationCallback callback) {
    return openDialog<NewCrystalDialog>(crystalData, std::move(callback));
}

Ref<Dialog> HudCreationManager::sellCrystalDialog(CrystalDataVO&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::purchaseTrainToMaxDialog(const std::vector<MissingRune>& runes, int money, int stargems,
                                                         ConfirmationCallback callback, const std::string& title,
                                                         const std::string& info) {
    return openDialog<PurchaseTrainToMaxDialog>(runes, money, stargems, std::move(callback), title, info);
}

Ref<Dialog> HudCreationManager::prepurchaseTrainToMaxDialog(Pet& pet, int cost, ConfirmationCallback callback) {
    return openDialog<PrepurchaseTrainToMaxDialog>(pet, cost, std::move(callback));
}

Ref<Dialog> HudCreationManager::crystalizePetDialog(Tile&, const std::vector<Ref<Pet>>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::petShareCompleteDialog(const std::string& url, const std::string& beastUrl) {
    return openDialog<PetShareCompleteDialog>(url, beastUrl);
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPet(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPetTheBest(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSetPetNameDialog(TextInputCallback callback,
                                                                   const ConfirmationOptions& options) {
    return unshiftDialog<SetPetNameDialog>(std::move(callback), options);
}

}  // namespace driftkin
