#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::newEggDialog(EggDataVO&, const std::string&, Callback<void()>, const Ref<Tile>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::newBattleEggDialog(EggDataVO&, const std::string&, Callback<void()>) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::dealWithBattleEggDialog(EggDataVO&, const std::string&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::startBreedingDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::fuseTogetherDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::resultsDialogFusePets(Pet&, const PreviousPetStatsVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::bestiaryDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::beastInfoDialog(MonsterTag&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogFusePets(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSellEgg(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelBreed(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

}  // namespace driftkin
