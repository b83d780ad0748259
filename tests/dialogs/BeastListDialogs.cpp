/*
 * Opens the list filters with callbacks that ignore the choice, and the cryo dialog only after
 * four beasts have been given freeze appointments in its building.
 */
#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(BeastListFilter) {
    return HudCreationManager::filterPetListDialog([](std::uint32_t, std::uint32_t) {}, 2, 4);
}

DRIFTKIN_DIALOG_CASE(TalismanListFilter) {
    return HudCreationManager::filterPetListDialog([](std::uint32_t, std::uint32_t) {}, 0, 8, false);
}

DRIFTKIN_DIALOG_CASE(CryoVault) {
    using BM = BuildingManager;
    const Ref<Tile> cryo = DialogTable::addBuilding(BM::kBuildingTypeCryo, 1);
    // Beasts of several species, one of them crystal-enhanced, so that every part of an entry shows.
    for (int i = 0; i < 4; ++i) {
        // Steps through the species table by fives, taking entries 0, 5, 10 and 15; at() throws if
        // the table holds fewer than 16.
        const Ref<Pet> pet = DialogTable::addPet(8, MonsterManager::tagsArray.at(i * 5)->id);
        if (i == 0) pet->incCrystalEnhancement(pet->getCrystalEnhancementMax() / 3);
        // The appointment names its beast by index, so the beast has to be added first.
        BM::scheduleAppointment(*cryo, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle,
                                {.petIndex = pet->getIndex()});
    }
    return HudCreationManager::manageCryoPetsDialog(*cryo);
}

}  // namespace driftkin::test
