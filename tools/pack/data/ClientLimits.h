#pragma once

#include "pack/data/Tables.h"

namespace driftkin::pack {

/// The sizes of the player's save that records must fit, where a rule spans records or rows that the schema cannot
/// name.
class ClientLimits {
public:
    static constexpr int kMostExpansions = 16;
    static constexpr int kMostGivenGifts = 12;

    /// Looks at one compiled record of a table of records of that class.
    void check(const std::string& className, const Tables::Row& row, const Value& record, Problems& problems);

private:
    void checkStoreItem(const Tables::Row& row, const Value& record, Problems& problems);
    static void checkTuning(const Tables::Row& row, const Value& record, Problems& problems);

    /// The ids of the store items that open an expansion.
    std::set<int> m_Expansions;
};

}  // namespace driftkin::pack
