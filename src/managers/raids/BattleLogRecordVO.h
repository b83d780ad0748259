#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct PlayerInfoVO;

/// One battle that the server keeps a record of.
struct BattleLogRecordVO : Object {
    int m_Id = -1;
    /// A `PvpManager::BattleType`.
    int m_Type = 1;
    std::int64_t m_AttackerId = 0;
    int m_AttackerMedals = 0;
    std::int64_t m_DefenderId = 0;
    int m_DefenderMedals = 0;
    /// The attacker's star bits; 0 is a defeat.
    std::uint32_t m_StarRating = 0;
    int m_AttackTime = 0;
    int m_LunarStolen = 0;
    /// What the attacker was paid on top of the lunar taken for a raid won; 0 for others and when the row has none.
    int m_LunarBonus = 0;
    /// The record string for the replay; empty for none.
    std::string m_AttackRecord;
    bool m_Finalized = false;
    /// Filled later, by `PvpManager::loadReplayPlayerInfo`.
    Ref<PlayerInfoVO> m_AttackerPlayerInfo;
    Ref<PlayerInfoVO> m_DefenderPlayerInfo;

    static void describe(Members<BattleLogRecordVO>& m);
};

}  // namespace driftkin
