#include "managers/battle/ElementManager.h"

#include "engine/vo/FilenameTagVO.h"
#include "managers/battle/ElementVO.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void ElementManager::registerClassAliases() {
    RegisterClassAliases::add<ElementVO>("managers.vo.ElementVO");
    RegisterClassAliases::add<FilenameTagVO>("engine.vo.FilenameTagVO");
}

}  // namespace driftkin
