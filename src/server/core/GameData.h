#pragma once

#include <filesystem>
#include <map>

#include "platform/core/Core.h"
#include "wire/AssetStash.h"

namespace driftkin::server {

/// The packed content as the server reads it. Records are plain maps, by the names of their stored fields.
///
/// The global data file takes megabytes once decoded, and the server uses a handful of its many tables. It is decoded
/// once, when a table is first asked for; the tables asked for are kept decoded, and every other table is kept encoded
/// and deflated on its own (a few kilobytes each), so that a table first asked for later is decoded alone, from the
/// same reading of the file. Not safe on several threads at once, but for `asset`.
class GameData {
public:
    /// A folder without packed content gives no assets and empty tables.
    explicit GameData(std::filesystem::path appDir);

    /// A file of the stash, by its exact path. Safe on any thread.
    std::optional<Bytes> asset(const std::string& path) const;

    /// What the global data file holds under a key such as "Macro.s_AllTags".
    Value table(const std::string& key);
    /// The first record of a table whose field has this value, or null.
    Value find(const std::string& key, const std::string& field, const Value& value);
    /// Replaces a table for the rest of the run.
    void setTable(const std::string& key, Value table);

    /// One number of a tuning value's table; 0 when there is none.
    double tuning(const std::string& name, std::size_t row = 0, std::size_t column = 0);

    /// What content/server/NAME.yaml holds, which players are not served; null when it is missing.
    Value file(const std::string& name);

private:
    const Value& loadedTable(const std::string& key);
    /// Decodes the global data file and keeps each of its tables apart.
    void splitGlobalData();
    /// Keeps each table encoded and deflated, emptying `tables` on the way.
    void packTables(ValueMap& tables);

    std::filesystem::path m_Folder;
    AssetStash::Contents m_Contents;
    /// The tables asked for or replaced so far, null for those that the file does not have.
    ValueMap m_Tables;
    /// The file's tables not asked for yet, each encoded alone and deflated.
    std::map<std::string, Bytes, std::less<>> m_Packed;
    bool m_GlobalDataRead = false;
    ValueMap m_Files;
};

}  // namespace driftkin::server
