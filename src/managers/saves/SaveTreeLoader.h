#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One stored record, as a load returns it.
struct StoredRow {
    std::string path;
    /// The older kind of hash, in a row of the older save version.
    std::string storedPathHash;
    int saveVersion = 0;
    std::uint32_t appVersion = 0;
    std::uint32_t classNameHash = 0;
    /// Null when the data cannot be decoded.
    Value object;
};

/// Rebuilds a player's tree of save records from stored rows.
class SaveTreeLoader {
public:
    static constexpr int kMaxPasses = 40;

    /// Fills the player's registered records and creates the elements of their arrays. Touches nothing of any other
    /// player, and returns the player's rows that fit nowhere.
    static std::vector<StoredRow> load(std::int64_t playerId, const ValueList& rows);
    /// One row of a load's reply, decoded.
    static StoredRow readRow(const Value& row);
};

}  // namespace driftkin
