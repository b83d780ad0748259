#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A multiplayer tournament that the server offers.
class TournamentEvent : public Object {
public:
    int m_Id = 0;
    /// -1 for none.
    int m_RestrictionId = -1;
    /// The rarity's name as the server writes it.
    std::string m_Rarity;
    int m_RarityId = 0;
    /// An `MPTournamentManager::Status`.
    int m_Status = 0;
    // Server seconds.
    double m_Finish = 0;
    double m_Start = 0;
    double m_Register = 0;
    std::string m_Namespace;

    explicit TournamentEvent(const Value& row = {});

    virtual bool equals(const TournamentEvent& other) const;
    /// True when a value changed.
    virtual bool update(const Value& row);

    static void describe(Members<TournamentEvent>& m);
};

}  // namespace driftkin
