/*
 * Picks the info dialog that fits the building on a tile, and opens the dialogs for expansions,
 * crafting and the confirmations that go with them. The confirmations are unshifted and take
 * either ConfirmationOptions or, for crafted items, CraftConfirmationOptions. Only tileInfoDialog
 * chooses between dialog types; the other creators are each tied to one.
 */
#include "engine/objects/Tile.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/buildings/BuildingInfoDialogs.h"
#include "game/hud/dialog/buildings/ConfirmationDialogQuantumLunarBoost.h"
#include "game/hud/dialog/buildings/ConfirmationDialogUpgradeBuilding.h"
#include "game/hud/dialog/buildings/CraftItemsDialog.h"
#include "game/hud/dialog/buildings/ExpansionPurchaseDialog.h"
#include "game/hud/dialog/buildings/LaboratoryConfirmations.h"
#include "game/hud/dialog/buildings/TileConfirmations.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

// Compares the building type with the known ones in turn, and the first match decides. An arena
// tile, for example, fails the comparisons for breeding, habitat, incubation and fusion, then gets
// ArenaInfoDialog from the fifth.
Ref<Dialog> HudCreationManager::tileInfoDialog(Tile& tile) {
    using BM = BuildingManager;
    const auto tag = tile.getBuildingTag();
    // A tile may have no building tag, so the pointer is tested before type is read, and an empty
    // string is used instead. Holding the type as a std::string also makes the comparisons below
    // go by content and not by address.
    const std::string type = tag ? tag->type : std::string();
    if (type == BM::kBuildingTypeBreeding) return openDialog<BreedingInfoDialog>(tile);
    if (type == BM::kBuildingTypeHabitat) return openDialog<HabitatInfoDialog>(tile);
    if (type == BM::kBuildingTypeIncubation) return openDialog<IncubatorInfoDialog>(tile);
    if (type == BM::kBuildingTypeFusion) return openDialog<FusionInfoDialog>(tile);
    if (type == BM::kBuildingTypeArena) return openDialog<ArenaInfoDialog>(tile);
    if (type == BM::kBuildingTypeCosmicDustCollector) return openDialog<CDCInfoDialog>(tile);
    // Catches the types not listed above. A building with an info dialog of its own needs its line
    // before this one, or it gets the general dialog.
    return openDialog<TileInfoDialog>(tile);
}

Ref<Dialog> HudCreationManager::newExpansionPurchaseDialog(ConfirmationCallback callback,
                                                           const ConfirmationOptions& options) {
    // The selection is cleared before the dialog is built, so the dialog's constructor already
    // runs without it.
    clearSelectionHard();
    return openDialog<ExpansionPurchaseDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogSellTile(ConfirmationCallback callback,
                                                           const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSellTile>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelUpgrade(ConfirmationCallback callback,
                                                                const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogCancelUpgrade>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationQuantumLunarBoost(ConfirmationCallback callback,
                                                              const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogQuantumLunarBoost>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogUpgradeBuilding(ConfirmationCallback callback,
                                                                  const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogUpgradeBuilding>(std::move(callback), options);
}

// Opens the crafting dialog for the tile, then asks for its tutorial unless that has been viewed.
// The dialog is returned either way.
Ref<Dialog> HudCreationManager::craftItemsDialog(Tile& tile) {
    const auto dialog = openDialog<CraftItemsDialog>(tile);
    // Reads the viewed mark without setting it, so a later call asks again until the mark is set
    // elsewhere. The tutorial's id belongs to CraftItemsDialog, which keeps this check and the
    // dialog on the same number.
    if (!TutorialManager::isTutorialDialogViewed(CraftItemsDialog::kTutorialDialog)) {
        TutorialManager::showTutorialDialog(CraftItemsDialog::kTutorialDialog);
    }
    return dialog;
}

// This and the four confirmations after it take CraftConfirmationOptions, so options prepared for
// the building confirmations above do not fit them.
Ref<Dialog> HudCreationManager::confirmationDialogCraftItem(ConfirmationCallback callback,
                                                            const CraftConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogCraftItem>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogUpgradeItem(ConfirmationCallback callback,
                                                              const CraftConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogUpgradeItem>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelItem(ConfirmationCallback callback,
                                                             const CraftConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogCancelItem>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogSpeedUpCraftItem(ConfirmationCallback callback,
                                                                   const CraftConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSpeedUpCraftItem>(std::move(callback), options);
}

// Speeding up an item's upgrade has a dialog type of its own, apart from the one for speeding up
// its crafting.
Ref<Dialog> HudCreationManager::confirmationDialogSpeedUpItemUpgrade(ConfirmationCallback callback,
                                                                     const CraftConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSpeedUpItemUpgrade>(std::move(callback), options);
}

}  // namespace driftkin
