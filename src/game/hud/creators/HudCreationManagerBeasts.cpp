#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/NewPetStatsDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newEggDialog(EggDataVO&, const std::string&, Callback<void()>, const Ref<Tile>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::newBattleEggDialog(EggDataVO&, const std::string&, Callback<void()>) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::dealWithBattleEggDialog(EggDataVO&, const std::string&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::newPetDialog(Pet& pet, const std::string& source, Callback<void()> callback) {
    return openDialog<NewPetDialog>(pet, source, std::move(callback));
}

Ref<Dialog> HudCreationManager::newCrystalDialog(CrystalDataVO&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::sellCrystalDialog(CrystalDataVO&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::newPetStatsDialog(Pet& pet, CrystalDataVO& crystal) {
    return openDialog<NewPetStatsDialog>(pet, crystal);
}

Ref<Dialog> HudCreationManager::selectFirstPetDialog() {
    const auto dialog = openDialog<SelectFirstPetDialog>();
    TutorialManager::showTutorialDialog(TutorialManager::kDialogIntro);
    return dialog;
}

Ref<Dialog> HudCreationManager::petInfoDialog(PetInfoType, Pet&, const Ref<Tile>&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::createPetSkillsDialog(Pet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::petInfoLightDialog(Monster&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::purchaseTrainToMaxDialog(const std::vector<MissingRune>&, int, int,
                                                         ConfirmationCallback, const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::prepurchaseTrainToMaxDialog(Pet&, int, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::startBreedingDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::fuseTogetherDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::crystalizePetDialog(Tile&, const std::vector<Ref<Pet>>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::manageCryoPetsDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::resultsDialogFusePets(Pet&, const PreviousPetStatsVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::bestiaryDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::beastInfoDialog(MonsterTag&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::runesInventoryDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::filterPetListDialog(PetFilterCallback, std::uint32_t, std::uint32_t, bool) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::petShareCompleteDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSellPet(ConfirmationCallback callback,
                                                          const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSellPet>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogSellPetFromIncubation(Callback<void()> callback,
                                                                        const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSellPetFromIncubation>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPet(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCrystalPetTheBest(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogFusePets(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSellEgg(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelBreed(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSetPetNameDialog(TextInputCallback, const ConfirmationOptions&) {
    return notAvailable();
}

}  // namespace driftkin
