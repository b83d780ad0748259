#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::petInfoDialog(PetInfoType, Pet&, const Ref<Tile>&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::createPetSkillsDialog(Pet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::petInfoLightDialog(Monster&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::runesInventoryDialog() {
    return notAvailable();
}

}  // namespace driftkin
