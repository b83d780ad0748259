/*
 * Opens the dialog that manages cryo pets for a tile and the one that filters pet lists, built
 * from the caller's callback, element and rarity values and forPets flag.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/lists/FilterPetListDialog.h"
#include "game/hud/dialog/beasts/lists/ManageCryoPetsDialog.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::manageCryoPetsDialog(Tile& tile) {
    return openDialog<ManageCryoPetsDialog>(tile);
}

Ref<Dialog> HudCreationManager::filterPetListDialog(PetFilterCallback callback, std::uint32_t elements,
                                                    std::uint32_t rarity, bool forPets) {
    return openDialog<FilterPetListDialog>(std::move(callback), elements, rarity, forPets);
}

}  // namespace driftkin
