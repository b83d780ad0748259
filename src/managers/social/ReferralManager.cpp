#include "managers/social/ReferralManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/social/ReferralRewardTag.h"

namespace driftkin {

void ReferralManager::registerClassAliases() {
    RegisterClassAliases::add<ReferralRewardTag>("managers.vo.ReferralRewardTag");
}

}  // namespace driftkin
