/*
 * Opens the HUD's talisman dialogs. The craft, equip and modify screens first ask whether the
 * cosmic forge is upgrading; if it is, they show its notice and hand back null, so their callers
 * must expect a null dialog. Otherwise they open the screen and then let showTutorialOnce() add
 * the explaining tutorial. The remaining dialogs open directly, without either step.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalisman.h"
#include "game/hud/dialog/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/dialog/talismans/CraftTalismansDialog.h"
#include "game/hud/dialog/talismans/TalismanDialog.h"
#include "game/hud/dialog/talismans/TalismanEquipDialog.h"
#include "game/hud/dialog/talismans/TalismanInfoDialog.h"
#include "game/hud/dialog/talismans/TalismanModifyDialog.h"
#include "game/hud/dialog/talismans/TalismanRecipeDialog.h"
#include "game/hud/talismans/TalismanForge.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

/// The first time ever, the screen is followed by the tutorial dialog that explains it.
void showTutorialOnce(int tutorialId) {
    // Each screen passes its own tutorial id, so having seen the craft tutorial does not hold back
    // the one for equipping.
    if (TutorialManager::isTutorialDialogViewed(tutorialId)) return;
    // An id without a tag shows nothing, but is still marked as viewed below.
    if (const auto tag = TutorialManager::getTutorialDialog(tutorialId)) HudCreationManager::tutorialDialog(*tag);
    TutorialManager::setTutorialDialogViewed(tutorialId);
}

}  // namespace

Ref<Dialog> HudCreationManager::craftTalismansDialog() {
    // Asked before anything is opened, so that a refused call neither builds the screen nor uses
    // up the tutorial's one showing.
    if (isCosmicForgeUpgrading()) {
        showCosmicForgeUpgradeNotice();
        return nullptr;
    }
    const auto dialog = openDialog<CraftTalismansDialog>();
    // Comes after openDialog(), so that the screen the tutorial explains is already open.
    showTutorialOnce(TutorialManager::kDialogTalismanCraft);
    return dialog;
}

Ref<Dialog> HudCreationManager::talismanEquipDialog(const Ref<Pet>& targetPet,
                                                    const Ref<TalismanDataVO>& targetTalisman) {
    if (isCosmicForgeUpgrading()) {
        showCosmicForgeUpgradeNotice();
        return nullptr;
    }
    const auto dialog = openDialog<TalismanEquipDialog>(targetPet, targetTalisman);
    showTutorialOnce(TutorialManager::kDialogTalismanEquip);
    return dialog;
}

Ref<Dialog> HudCreationManager::talismanModifyDialog(const Ref<TalismanDataVO>& talisman) {
    if (isCosmicForgeUpgrading()) {
        showCosmicForgeUpgradeNotice();
        return nullptr;
    }
    const auto dialog = openDialog<TalismanModifyDialog>(talisman);
    showTutorialOnce(TutorialManager::kDialogTalismanModify);
    return dialog;
}

Ref<Dialog> HudCreationManager::talismanInfoDialog(TalismanDataVO& talisman, bool showButtons, bool stopRecursion) {
    return openDialog<TalismanInfoDialog>(talisman, showButtons, stopRecursion);
}

Ref<Dialog> HudCreationManager::talismanRecipeDialog(TalismanRecipeTag& recipe) {
    return openDialog<TalismanRecipeDialog>(recipe);
}

Ref<Dialog> HudCreationManager::talismanDialog(TalismanDataVO& talisman) {
    return openDialog<TalismanDialog>(talisman);
}

Ref<Dialog> HudCreationManager::confirmationDialogSetTalisman(ConfirmationCallback callback,
                                                              const ConfirmationOptions& options) {
    // The callback came by value and is not used again here, so it is moved on rather than copied.
    return openDialog<ConfirmationDialogSetTalisman>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogSetTalismanCrystal(ConfirmationCallback callback,
                                                                     const ConfirmationOptions& options) {
    return openDialog<ConfirmationDialogSetTalismanCrystal>(std::move(callback), options);
}

}  // namespace driftkin
