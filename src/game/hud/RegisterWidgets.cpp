#include "game/hud/RegisterWidgets.h"

namespace driftkin {

void registerWidgets() {
    registerButtonWidgets();
    registerCampaignWidgets();
    registerCommonWidgets();
    registerMainWidgets();
    registerHomeworldWidgets();
    registerBeastWidgets();
    registerBeastListWidgets();
    registerCrystalWidgets();
    registerBattleDialogWidgets();
    registerTalismanWidgets();
}

}  // namespace driftkin
