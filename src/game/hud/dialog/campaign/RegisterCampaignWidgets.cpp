#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"

namespace driftkin {

void registerCampaignWidgets() {
    WidgetRegistry::add<MissionMap>({MissionMap::kSymbol});
    WidgetRegistry::add<MissionPlanet>({MissionPlanet::kSymbol});
    // A scope of its own for each rune icon, so that its picture shows the rune bound to it.
    WidgetRegistry::add<HudElement>({"CampaignRuneIconMC"});
    // The markers' scope: each marker's battle is bound on it.
    WidgetRegistry::add<HudElement>({"MissionPlanetParentMC"});
}

}  // namespace driftkin
