#include "managers/store/StoreManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreTabVO.h"

namespace driftkin {

void StoreManager::registerClassAliases() {
    RegisterClassAliases::add<StoreTabVO>("managers.vo.StoreTabVO");
    RegisterClassAliases::add<StoreItemVO>("managers.vo.StoreItemVO");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
    RegisterClassAliases::add<CostVectorVO>("managers.vo.CostVectorVO");
    RegisterClassAliases::add<GameConditionVectorVO>("managers.vo.GameConditionVectorVO");
    RegisterClassAliases::add<StoreItemDiscountVO>("managers.vo.StoreItemDiscountVO");
    RegisterClassAliases::add<StoreTabItemVO>("game.vo.StoreTabItemVO");
    RegisterClassAliases::add<StoreIapDozad>("managers.StoreManager.StoreIapDozad");
}

}  // namespace driftkin
