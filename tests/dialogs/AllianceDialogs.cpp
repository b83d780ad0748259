#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(AllianceScreen) {
    DialogTable::addBuilding(BuildingConstants::kBuildingTypeCommTower, 1);
    return HudCreationManager::allianceDialog();
}

DRIFTKIN_DIALOG_CASE(AllianceJoinMessage) {
    return HudCreationManager::createJoinMessage(nullptr);
}

DRIFTKIN_DIALOG_CASE(AllianceNotice) {
    return HudCreationManager::allianceInfoDialog("Alliance", "Your request to join has been sent.");
}

DRIFTKIN_DIALOG_CASE(AllianceMascotChoice) {
    DialogTable::addPet(3);
    DialogTable::addBuilding(BuildingConstants::kBuildingTypeHabitat, 1);
    BuildingManager::findHomesForWaywardPets();
    return HudCreationManager::mascotSelectionDialog();
}

}  // namespace driftkin::test
