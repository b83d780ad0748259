#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct RewardTag;

/// What is due when a referred player reaches a level.
struct ReferralRewardTag : DefsTag {
    int m_ReferredPlayerLevel = 0;
    std::vector<Ref<RewardTag>> m_Rewards;

    static void describe(Members<ReferralRewardTag>& m);
};

}  // namespace driftkin
