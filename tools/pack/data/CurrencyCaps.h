#pragma once

#include "pack/data/Tables.h"

namespace driftkin::pack {

/// Lunar and dust are held up to a cap, and whatever a grant brings above it is lost. Nothing that the store sells or
/// offers, and no mission or daily bonus, may bring more of either than a player holds at the lowest cap: a player
/// whose ship and forge are not yet upgraded may be given it.
class CurrencyCaps {
public:
    /// Notes the grants of one compiled record, or the caps that it sets.
    void look(const std::string& className, const Tables::Row& row, const Value& record);
    /// Reports each grant above its cap, once every table has been seen.
    void check(Problems& problems) const;

private:
    struct Grant {
        Location where;
        std::string gameVar;
        int amount = 0;
    };

    void collectGrants(const Location& where, const Value& value);

    std::vector<Grant> m_Grants;
    /// By game variable; a variable without an entry has no cap.
    std::map<std::string, int> m_LowestCaps;
};

}  // namespace driftkin::pack
