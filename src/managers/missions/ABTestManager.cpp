#include "managers/missions/ABTestManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/ABTestTagVO.h"

namespace driftkin {

void ABTestManager::registerClassAliases() {
    RegisterClassAliases::add<ABTestActionVO>("managers.vo.ABTestActionVO");
    RegisterClassAliases::add<ABTestGroupVO>("managers.vo.ABTestGroupVO");
    RegisterClassAliases::add<ABTestTagVO>("managers.vo.ABTestTagVO");
}

}  // namespace driftkin
