#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The rules for the parties of a multiplayer tournament.
struct TournamentRestrictionTag : Object {
    int m_Id = 0;
    /// A text key, as are `m_Desc` and `m_Error`.
    std::string m_Name;
    std::string m_Desc;
    int m_MaxParty = 6;
    /// The party must hold two of three species drawn for the event.
    bool m_TwoOfThree = false;
    /// An empty list allows all.
    std::vector<int> m_SpecificElements;
    std::vector<int> m_SpecificPets;
    std::string m_Error;

    static void describe(Members<TournamentRestrictionTag>& m);
};

}  // namespace driftkin
