#include "managers/telemetry/StatsManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/telemetry/StatEventVO.h"

namespace driftkin {

void StatsManager::registerClassAliases() {
    RegisterClassAliases::add<StatEventVO>("managers.vo.StatEventVO");
    RegisterClassAliases::add<StatOptionGroupVO>("managers.vo.StatOptionGroupVO");
    RegisterClassAliases::add<StatOptionVO>("managers.vo.StatOptionVO");
    RegisterClassAliases::add<StatVO>("managers.vo.StatVO");
}

}  // namespace driftkin
