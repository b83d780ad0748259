/*
 * Opens the dialogs for the player's name, the game options, rating the app, leaving the app and
 * choosing between saves. Only the rating dialog depends on the state of the player; the others
 * open on each call.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/options/ConfirmationDialogExitAndroid.h"
#include "game/hud/dialog/options/ConfirmationDialogSelectWhichGameCenterSave.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/dialog/options/RateThisAppDialog.h"
#include "game/player/Player.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::setPlayerNameDialog(Callback<void()> callback) {
    return unshiftDialog<SetPlayerNameDialog>(std::move(callback));
}

Ref<Dialog> HudCreationManager::gameOptionsDialog() {
    return unshiftDialog<GameOptionsDialog>();
}

// Returns null when the player may not see the dialog now, so callers must allow for getting none.
// Player::player has to be set before the call, as it is read straight away.
Ref<Dialog> HudCreationManager::rateThisAppDialog() {
    if (!Player::player->canViewRateAppDialog()) return nullptr;
    return openDialog<RateThisAppDialog>();
}

Ref<Dialog> HudCreationManager::confirmationDialogExitAndroid(ConfirmationCallback callback,
                                                              const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogExitAndroid>(std::move(callback), options);
}

// The choice between saves reaches the caller through the callback; the returned dialog does not
// carry it yet.
Ref<Dialog> HudCreationManager::confirmationDialogSelectWhichGameCenterSave(ConfirmationCallback callback,
                                                                            const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSelectWhichGameCenterSave>(std::move(callback), options);
}

}  // namespace driftkin
