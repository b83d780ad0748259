#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/campaign/BattleInfo.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"
#include "game/hud/dialog/campaign/PlanetMapScrollCollection.h"
#include "game/hud/dialog/campaign/StarRewardImage.h"

namespace driftkin {

void registerCampaignWidgets() {
    WidgetRegistry::add<MissionMap>({MissionMap::kSymbol});
    WidgetRegistry::add<MissionPlanet>({MissionPlanet::kSymbol});
    WidgetRegistry::add<BattleInfo>({BattleInfo::kSymbol});
    WidgetRegistry::add<StarRewardImage>({StarRewardImage::kSymbol});
    WidgetRegistry::add<PlanetMapScrollCollection>({PlanetMapScrollCollection::kSymbol});
    WidgetRegistry::add<PlanetMapInfo>({PlanetMapInfo::kSymbol});
    // A scope of its own for each rune icon, so that its picture shows the rune bound to it.
    WidgetRegistry::add<HudElement>({"CampaignRuneIconMC"});
    // The markers' scope: each marker's battle is bound on it.
    WidgetRegistry::add<HudElement>({"MissionPlanetParentMC"});
}

}  // namespace driftkin
