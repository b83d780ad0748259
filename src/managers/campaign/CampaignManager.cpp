#include "managers/campaign/CampaignManager.h"

#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void CampaignManager::registerClassAliases() {
    RegisterClassAliases::add<CampaignMapPlanetVO>("managers.CampaignMapPlanetVO");
    RegisterClassAliases::add<SpawnInfoDynamicElementVO>("managers.SpawnInfoDynamicElementVO");
    RegisterClassAliases::add<SpawnInfoVO>("managers.SpawnInfoVO");
    RegisterClassAliases::add<CampaignPlanetTag>("engine.CampaignPlanetTag");
    RegisterClassAliases::add<BattleFormationTag>("engine.BattleFormationTag");
    RegisterClassAliases::add<CampaignBattleTag>("engine.CampaignBattleTag");
    RegisterClassAliases::add<BattleBackgroundVO>("engine.BattleBackgroundVO");
    RegisterClassAliases::add<CampaignManagerSettingsVO>("managers.vo.CampaignManagerSettingsVO");
}

}  // namespace driftkin
