#include "managers/missions/FeaturedManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/FeaturedTagVO.h"

namespace driftkin {

void FeaturedManager::registerClassAliases() {
    RegisterClassAliases::add<FeaturedTagVO>("managers.vo.FeaturedTagVO");
}

}  // namespace driftkin
