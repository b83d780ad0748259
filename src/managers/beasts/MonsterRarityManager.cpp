#include "managers/beasts/MonsterRarityManager.h"

#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void MonsterRarityManager::registerClassAliases() {
    RegisterClassAliases::add<MonsterRarityTagVO>("managers.vo.MonsterRarityTagVO");
    RegisterClassAliases::add<LunarPerLevelVO>("managers.vo.LunarPerLevelVO");
}

}  // namespace driftkin
