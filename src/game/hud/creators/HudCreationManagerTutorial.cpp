/*
 * Builds the tutorial dialog for a tag and hands it to DialogManager through unshiftDialog(), not
 * through openDialog().
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::tutorialDialog(TutorialDialogTag& tag) {
    const auto dialog = make<TutorialDialog>(Ref<TutorialDialogTag>(&tag));
    DialogManager::unshiftDialog(*dialog);
    return dialog;
}

}  // namespace driftkin
