#pragma once

#include "managers/campaign/BattleTag.h"

namespace driftkin {

struct RewardTag;
struct StartBattleActionVO;

/// One trial. The inherited spawns and `m_Rewards` are those of normal difficulty.
struct ChallengeTag : BattleTag {
    std::string m_LocNameTag;
    std::string m_LocDescTag;
    std::vector<Ref<StartBattleActionVO>> m_ChallengeActions;
    std::vector<Ref<RewardTag>> m_Rewards;
    std::vector<Ref<RewardTag>> m_HardRewards;
    std::vector<Ref<SpawnInfoVO>> m_HardSpawnInfo;

    std::string getLocalizedName() const;
    std::string getLocalizedDescription() const;

    static void describe(Members<ChallengeTag>& m);
};

}  // namespace driftkin
