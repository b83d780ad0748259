#include "managers/tutorial/TipsManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/tutorial/GameplayTipVO.h"

namespace driftkin {

void TipsManager::registerClassAliases() {
    RegisterClassAliases::add<GameplayTipVO>("managers.vo.GameplayTipVO");
}

}  // namespace driftkin
