#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::tutorialDialog(TutorialDialogTag&) {
    return notAvailable();
}

}  // namespace driftkin
