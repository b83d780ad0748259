#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newCrystalDialog(CrystalDataVO&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::sellCrystalDialog(CrystalDataVO&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::purchaseTrainToMaxDialog(const std::vector<MissingRune>&, int, int,
                                                         ConfirmationCallback, const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::prepurchaseTrainToMaxDialog(Pet&, int, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::crystalizePetDialog(Tile&, const std::vector<Ref<Pet>>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::petShareCompleteDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPet(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPetTheBest(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSetPetNameDialog(TextInputCallback, const ConfirmationOptions&) {
    return notAvailable();
}

}  // namespace driftkin
