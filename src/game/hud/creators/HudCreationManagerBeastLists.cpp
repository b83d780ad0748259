#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::manageCryoPetsDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::filterPetListDialog(PetFilterCallback, std::uint32_t, std::uint32_t, bool) {
    return notAvailable();
}

}  // namespace driftkin
