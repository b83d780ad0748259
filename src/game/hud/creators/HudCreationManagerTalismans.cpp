#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::craftTalismansDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::talismanEquipDialog(const Ref<Pet>&, const Ref<TalismanDataVO>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::talismanModifyDialog(const Ref<TalismanDataVO>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::talismanInfoDialog(TalismanDataVO&, bool, bool) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::talismanRecipeDialog(TalismanRecipeTag&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::talismanDialog(TalismanDataVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSetTalisman(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSetTalismanCrystal(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

}  // namespace driftkin
