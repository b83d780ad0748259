#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Battle;
class Monster;
struct FilenameTagVO;
struct RewardTag;

/// Runs once when a player's battle ends, before anything is granted, and returns the rewards to grant.
using BattleCompleteCallback =
    Callback<std::vector<Ref<RewardTag>>(Battle& battle, const std::vector<Ref<Monster>>& enemies, int starRating)>;

/// How a battle starts.
struct StartBattleOptionsVO : Object {
    BattleCompleteCallback m_OnComplete;
    /// Null shows the default background.
    Ref<FilenameTagVO> m_BackgroundFilenameTagVO;
    /// Goes into the battle record, so that a replay shows the same background.
    int m_BackgroundId = 0;
    bool m_BossBattle = false;
    /// Lunar placed as treasure on the enemy's side.
    int m_JackLoot = 0;
    /// The name of a tuning value that multiplies `m_JackLoot`.
    std::string m_JackLootMultiplierMacro;
    /// Bits 0 to 2 put a chest in the top, middle and bottom row; the bits above give the hits per chest.
    std::uint32_t m_ChestOptions = 31;
    /// -1 outside the campaign.
    int m_BattleIndex = -1;
    /// The enemy beasts were made for this battle alone.
    bool m_CleanupEnemyMonsters = false;
};

}  // namespace driftkin
