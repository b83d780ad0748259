#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct RewardTag;

/// One day of the cycle of login bonuses.
struct DailyBonusVO : DefsTag {
    /// From 0.
    int day = 0;
    std::string m_ItemName;
    int m_ItemId = 0;

    static void describe(Members<DailyBonusVO>& m);
};

/// The candidate rewards of one band of player levels.
struct DailyBonusItemRewardsVO : Object {
    std::vector<Ref<RewardTag>> m_RewardsPerLevel;

    static void describe(Members<DailyBonusItemRewardsVO>& m);
};

/// The rewards of a bonus day. The three lists have one entry for each band of levels.
struct DailyBonusItemVO : DefsTag {
    std::vector<int> m_MinLevels;
    std::vector<int> m_MaxLevels;
    std::vector<Ref<DailyBonusItemRewardsVO>> m_Rewards;

    static void describe(Members<DailyBonusItemVO>& m);
};

}  // namespace driftkin
