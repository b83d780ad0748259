#include "game/hud/RegisterWidgets.h"

namespace driftkin {

void registerWidgets() {
    registerButtonWidgets();
    registerCampaignWidgets();
    registerCommonWidgets();
    registerMainWidgets();
    registerHomeworldWidgets();
    registerBeastWidgets();
    registerBattleDialogWidgets();
    registerBuildingWidgets();
}

}  // namespace driftkin
