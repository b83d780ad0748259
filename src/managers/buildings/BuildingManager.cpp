/*
 * Pairs eight building and crafting types with dotted string names in `RegisterClassAliases`, in
 * one static call that needs no `BuildingManager` instance.
 */
#include "managers/buildings/BuildingManager.h"

#include "engine/vo/TileRecords.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

// The names are plain literals under `managers.vo.`, not derived from the `driftkin` types, so
// renaming a class leaves its alias unchanged.
void BuildingManager::registerClassAliases() {
    RegisterClassAliases::add<BuildingTagVO>("managers.vo.BuildingTagVO");
    RegisterClassAliases::add<BuildingItemVO>("managers.vo.BuildingItemVO");
    RegisterClassAliases::add<BuildingUpgradeVO>("managers.vo.BuildingUpgradeVO");
    // This type and the four after it reach this file through the includes above, not through
    // headers bearing their names.
    RegisterClassAliases::add<BuildingRewardVO>("managers.vo.BuildingRewardVO");
    RegisterClassAliases::add<BuildingPerkVO>("managers.vo.BuildingPerkVO");
    RegisterClassAliases::add<CraftableUpgradeVO>("managers.vo.CraftableUpgradeVO");
    RegisterClassAliases::add<CraftableItemDozad>("managers.vo.CraftableItemDozad");
    RegisterClassAliases::add<BuildingChargeVO>("managers.vo.BuildingChargeVO");
}

}  // namespace driftkin
