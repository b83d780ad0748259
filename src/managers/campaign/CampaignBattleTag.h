#pragma once

#include "managers/campaign/BattleTag.h"

namespace driftkin {

struct RewardTag;

/// One battle of the campaign. Its texts are keys in the data, and translated at start-up.
struct CampaignBattleTag : BattleTag {
    enum Type : int { kBattleTypeNpc = 0, kBattleTypeBattle = 1 };

    /// The place in the whole campaign, from 1; -1 for none.
    int m_BattleIndex = -1;
    std::string m_LocName;
    std::string m_NpcBattleGreeting;
    /// What the opponent says when the player wins.
    std::string m_NpcBattleDefeated;
    std::string m_NpcBattleVictory;
    std::string m_NpcName;
    Type m_Type = kBattleTypeNpc;
    std::vector<Ref<FilenameTagVO>> m_Portrait;
    int m_BattleBackgroundId = 0;
    /// Looked up at start-up.
    Ref<FilenameTagVO> m_BattleBackground;
    bool m_IsBossBattle = false;
    /// Not what is paid: the planet sets the cost.
    int m_FuelCost = 0;
    /// The pool of the random victory reward.
    std::vector<Ref<RewardTag>> m_Rewards;
    Ref<RewardTag> m_FirstStarReward;
    Ref<RewardTag> m_SecondStarReward;
    Ref<RewardTag> m_ThirdStarReward;
    double m_RewardProbability = 0;
    /// As `StartBattleOptionsVO::m_ChestOptions`.
    std::uint32_t m_ChestFormation = 0;
    /// Loot ids.
    std::vector<int> m_RuneRewards;

    std::string getLocName() const;
    std::string getIconPath() const;
    Ref<FilenameTagVO> getBattleBackgroundTagVO() const;

    static void describe(Members<CampaignBattleTag>& m);
};

}  // namespace driftkin
