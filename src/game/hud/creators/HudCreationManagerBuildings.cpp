#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/buildings/ExpansionPurchaseDialog.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::tileInfoDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::newExpansionPurchaseDialog(ConfirmationCallback callback,
                                                           const ConfirmationOptions& options) {
    clearSelectionHard();
    return openDialog<ExpansionPurchaseDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogSellTile(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelUpgrade(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationQuantumLunarBoost(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogUpgradeBuilding(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::craftItemsDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCraftItem(ConfirmationCallback, const CraftConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogUpgradeItem(ConfirmationCallback, const CraftConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelItem(ConfirmationCallback, const CraftConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSpeedUpCraftItem(ConfirmationCallback,
                                                                   const CraftConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSpeedUpItemUpgrade(ConfirmationCallback,
                                                                     const CraftConfirmationOptions&) {
    return notAvailable();
}

}  // namespace driftkin
