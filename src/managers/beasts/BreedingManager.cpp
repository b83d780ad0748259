#include "managers/beasts/BreedingManager.h"

#include "managers/beasts/BreedRuleVO.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void BreedingManager::registerClassAliases() {
    RegisterClassAliases::add<BreedRuleVO>("managers.vo.BreedRuleVO");
    RegisterClassAliases::add<EggDataVO>("managers.vo.EggDataVO");
    RegisterClassAliases::add<MonsterOutcomeVO>("managers.vo.MonsterOutcomeVO");
}

}  // namespace driftkin
