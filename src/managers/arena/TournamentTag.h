#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

/// A ladder of trials for beasts of one rarity.
struct TournamentTag : DefsTag {
    std::string m_NameTag;
    int m_Rarity = 0;
    /// Trial ids in play order.
    std::vector<int> m_ChallengeList;

    static void describe(Members<TournamentTag>& m);
};

/// The order in which the ladders are shown.
struct TournamentOrderTag : Object {
    int m_Id = 0;
    std::vector<int> m_TournamentIds;

    static void describe(Members<TournamentOrderTag>& m);
};

}  // namespace driftkin
