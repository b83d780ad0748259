#include "managers/loot/LootManager.h"

#include "engine/tags/LootCollectionTag.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootRewardVO.h"
#include "managers/loot/LootTableVO.h"
#include "utils/RollDataVO.h"

namespace driftkin {

void LootManager::registerClassAliases() {
    RegisterClassAliases::add<LootTag>("engine.LootTag");
    RegisterClassAliases::add<LootCollectionTag>("engine.LootCollectionTag");
    RegisterClassAliases::add<RewardTag>("engine.RewardTag");
    RegisterClassAliases::add<BattleItemUpgradeVO>("engine.vo.BattleItemUpgradeVO");
    RegisterClassAliases::add<CostVO>("engine.vo.CostVO");
    RegisterClassAliases::add<RollDataVO>("utils.vo.RollDataVO");
    RegisterClassAliases::add<LootRewardVO>("managers.vo.LootRewardVO");
    RegisterClassAliases::add<CrystalDataVO>("game.tracked.CrystalDataVO");
    registerClassAlias<LootTableDozad>("LootManager.LootTableDozad");
    registerClassAlias<LootTableRowDozad>("LootManager.LootTableRowVO");
    registerClassAlias<LootTableVO>("LootManager.LootTableVO");
}

}  // namespace driftkin
