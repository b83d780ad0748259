#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct RewardTag;

/// What the player did well in a battle. The first bit that is missing decides the tip after it.
struct BattleReportStats {
    static constexpr std::uint32_t kExecuteStrongElementAttack = 1;
    static constexpr std::uint32_t kHigherLevelBeasts = 2;
    /// No idle beast would have fitted into the party.
    static constexpr std::uint32_t kPartyEfficient = 4;
    /// Every beast attacked.
    static constexpr std::uint32_t kBeastAssignedTarget = 8;
};

/// The results of a battle, for the dialogs that follow it.
struct EndBattleItemsVO : Object {
    std::vector<Ref<RewardTag>> m_Rewards;
    int m_XpGained = 0;
    /// The bonus for a won raid.
    int m_LunarAwarded = 0;
    int m_MedalsDifference = 0;
    /// The lunar that the battle brought beyond the storage's cap, which was lost; the results say so beside the
    /// lunar they count, as the notice that comes with them does.
    int m_LunarLost = 0;
    bool m_IsPvpBattle = false;
    /// `BattleReportStats` bits.
    std::uint32_t m_ConditionalTipFlag = 0;
    int m_ChallengePlanetPoints = 0;
};

}  // namespace driftkin
