#include "game/hud/RegisterWidgets.h"

namespace driftkin {

void registerWidgets() {
    registerButtonWidgets();
    registerCampaignWidgets();
    registerCommonWidgets();
    registerMainWidgets();
    registerHomeworldWidgets();
    registerBeastWidgets();
    registerBreedingWidgets();
    registerBeastListWidgets();
    registerBattleDialogWidgets();
    registerMissionWidgets();
    registerSocialWidgets();
    registerStoreWidgets();
}

}  // namespace driftkin
