#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::tutorialDialog(TutorialDialogTag& tag) {
    return openDialog<TutorialDialog>(Ref<TutorialDialogTag>(&tag));
}

}  // namespace driftkin
