#include "managers/missions/SpecialEventsManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/SpecialEventTag.h"

namespace driftkin {

void SpecialEventsManager::registerClassAliases() {
    RegisterClassAliases::add<SpecialEventTag>("managers.vo.SpecialEventTag");
    RegisterClassAliases::add<SpecialEventStateVO>("managers.vo.SpecialEventStateVO");
}

}  // namespace driftkin
