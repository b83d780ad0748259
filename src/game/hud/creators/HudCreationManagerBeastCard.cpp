/*
 * Opens the beast and rune dialogs, and holds the full beast card back while the beast still has a
 * skill choice to make. In that case petInfoDialog returns the skill dialog and calls itself again
 * when that dialog closes.
 */
#include "engine/objects/Pet.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetInfoLightDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/hud/dialog/beasts/PurchaseRemainingRunesDialog.h"
#include "game/hud/dialog/beasts/RunesInventoryDialog.h"

namespace driftkin {

// The card is built from type and pet alone; tile and slot are only carried along from one retry
// to the next.
Ref<Dialog> HudCreationManager::petInfoDialog(PetInfoType type, Pet& pet, const Ref<Tile>& tile, int slot) {
    if (!PetSkillsDialog::hasChoiceToMake(pet)) return openDialog<PetInfoDialog>(static_cast<int>(type), pet);

    // The card waits until every open skill choice is made; closing the choice without one asks again.
    const Ref<Dialog> skills = createPetSkillsDialog(pet);
    // The close event comes after this call has returned, so the lambda holds its own Ref to keep
    // the beast alive.
    skills->addEventListener(Dialog::kEventTypeClose, [type, beast = Ref<Pet>(&pet), tile, slot] {
        // A beast without save data ends the retries.
        if (beast->getSaveData()) petInfoDialog(type, *beast, tile, slot);
    });
    return skills;
}

Ref<Dialog> HudCreationManager::createPetSkillsDialog(Pet& pet) {
    return unshiftDialog<PetSkillsDialog>(pet);
}

Ref<Dialog> HudCreationManager::petInfoLightDialog(Monster& pet) {
    return openDialog<PetInfoLightDialog>(pet);
}

Ref<Dialog> HudCreationManager::purchaseRemainingRunesDialog(Pet& pet, ConfirmationCallback callback) {
    return openDialog<PurchaseRemainingRunesDialog>(pet, std::move(callback));
}

Ref<Dialog> HudCreationManager::runesInventoryDialog() {
    return openDialog<RunesInventoryDialog>();
}

}  // namespace driftkin
