#pragma once

#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/DialogManager.h"

// The steps that the dialog creators of all features share.

namespace driftkin {

/// Makes a dialog and queues it.
template <class T, class... Args>
Ref<T> openDialog(Args&&... args) {
    Ref<T> dialog = make<T>(std::forward<Args>(args)...);
    DialogManager::pushDialog(*dialog);
    return dialog;
}

/// The same for the creators that put their dialog in front; for a new dialog it too joins the end of the queue.
template <class T, class... Args>
Ref<T> unshiftDialog(Args&&... args) {
    Ref<T> dialog = make<T>(std::forward<Args>(args)...);
    DialogManager::unshiftDialog(*dialog);
    return dialog;
}

/// First queued first.
template <class T>
void closeAllDialogsOfType() {
    for (const auto& dialog : std::vector(DialogManager::queuedDialogs())) {
        if (refCast<T>(dialog)) dialog->close();
    }
}

/// A notice made of two text keys.
Ref<Dialog> openNotice(const std::string& titleKey, const std::string& infoKey);

// Both end the selection or placement on the homeworld. The action bar goes at once, or slides out.
void clearSelectionHard();
void clearSelectionSoft();

/// Takes the level-up splash off the screen, if it is there; then tells what its levels lost beyond the lunar cap
/// that no level-up dialog tells.
void removeLevelUpSplash();
/// The last level's loss beyond the cap is told by its level-up dialog, so the splash leaves it out of its notice.
void levelUpLossToldByDialog();
/// The splash, shown or waiting, no longer stands for the levels above that one, which were taken back; with none
/// left it goes, and tells nothing of their payouts.
void forgetSplashLevelsAbove(int level);

}  // namespace driftkin
