/*
 * Fills the widget registry by running the registration of each feature in turn;
 * WidgetRegistry::find calls it on the first lookup, and a symbol given to two widget classes ends
 * it with a std::logic_error.
 */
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
    registerCrystalWidgets();
    registerBattleDialogWidgets();
    registerMissionWidgets();
    registerSocialWidgets();
    registerStoreWidgets();
    registerTalismanWidgets();
    registerBuildingWidgets();
    registerRaidWidgets();
    registerArenaWidgets();
    registerChallengeWidgets();
    registerAllianceWidgets();
}

}  // namespace driftkin
