#include "managers/missions/DailyBonusManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/DailyBonusVO.h"

namespace driftkin {

void DailyBonusManager::registerClassAliases() {
    RegisterClassAliases::add<DailyBonusVO>("managers.vo.DailyBonusVO");
    RegisterClassAliases::add<DailyBonusItemVO>("managers.vo.DailyBonusItemVO");
    RegisterClassAliases::add<DailyBonusItemRewardsVO>("managers.vo.DailyBonusItemRewardsVO");
}

}  // namespace driftkin
