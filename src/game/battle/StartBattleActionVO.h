#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One special rule of a trial. Some shape the parties beforehand; the rest the simulation applies.
struct StartBattleActionVO : Object {
    enum Type : int {
        kTypeNone = 0,
        kTypeMirrorTeam = 1,
        kTypeStartStatus = 2,
        kTypeLimitBeasts = 3,
        kTypeNoAbilities = 4,
        kTypeBonusAbilities = 5,
        kTypeNoAttackingElementBonus = 6,
        kTypeLimitElements = 7,
    };

    int m_Type = kTypeNone;
    int m_BeastLimit = 0;
    int m_Side = 0;
    /// A slot, or -1 for the whole side.
    int m_Position = 0;
    /// One of each of these two lists is picked.
    std::vector<int> m_Statuses;
    std::vector<int> m_Skills;
    /// The elements that may join the party; an action may have no list.
    std::optional<std::vector<int>> m_Elements;

    static void describe(Members<StartBattleActionVO>& m);
};

}  // namespace driftkin
