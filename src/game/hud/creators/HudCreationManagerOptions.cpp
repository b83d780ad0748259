#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/player/Player.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::setPlayerNameDialog(Callback<void()> callback) {
    return unshiftDialog<SetPlayerNameDialog>(std::move(callback));
}

Ref<Dialog> HudCreationManager::gameOptionsDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::rateThisAppDialog() {
    if (!Player::player->canViewRateAppDialog()) return nullptr;
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogExitAndroid(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogSelectWhichGameCenterSave(ConfirmationCallback,
                                                                            const ConfirmationOptions&) {
    return notAvailable();
}

}  // namespace driftkin
