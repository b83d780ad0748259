#pragma once

#include "managers/campaign/BattleTag.h"

namespace driftkin {

/// The defenders of a neutral planet, and the planets that they suit. -1 suits all.
struct ChallengeBattleTag : BattleTag {
    int m_Difficulty = -1;
    int m_RarityOrder = -1;
    int m_SpaceshipUpgrade = -1;

    static void describe(Members<ChallengeBattleTag>& m);
};

}  // namespace driftkin
