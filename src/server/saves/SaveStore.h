#pragma once

#include "server/core/Database.h"

namespace driftkin::server {

class Registry;
struct Context;

/// The stored save records of all players, one row for each path.
///
/// A field that still has its default was never uploaded and reads as null, and a number above one billion is text.
///
/// The figures of each root record by which players are ranked and summed up, its medals and the lunar taken in raids,
/// are kept beside it in `save_figures`, written with the record itself, so that a ranking of thousands of players
/// reads a table instead of decoding every player's record. Features read that table with SQL of their own.
class SaveStore {
public:
    /// One record, or the changed fields of one.
    struct Entry {
        /// The whole path, which starts with the player's id.
        std::string path;
        std::string pathHash;
        /// Null for a bare list.
        Value classNameHash;
        Value data;
        int version = 0;
        std::uint32_t appVersion = 0;
    };

    /// The most that one row may hold, and all the rows of a player together, encoded as they are stored. An upload
    /// beyond either is refused.
    static constexpr std::size_t kMostRowBytes = std::size_t{256} << 10;
    static constexpr std::size_t kMostSaveBytes = std::size_t{2} << 20;
    /// The most that the loads of one piece of work may read together: four of the largest saves. A load beyond is
    /// refused, so that no batch of loads makes a reply larger than one client's share of the memory for replies.
    static constexpr std::size_t kMostLoadedBytes = 4 * kMostSaveBytes;

    static void registerTables(Registry& registry);

    explicit SaveStore(Database& db) : m_Db(db) {}

    // For features. These paths lie below the player's root record, such as "planetPos"; the root's own is empty.

    /// The fields of a record or the entries of a growing list; null when nothing is stored.
    Value record(std::int64_t playerId, const std::string& path = {});
    /// The elements of a record array such as "pets" in their order, by paths that `record` takes.
    ValueMap elements(std::int64_t playerId, const std::string& arrayPath);
    /// The medals of the player's root record, 0 when there is none.
    int medals(std::int64_t playerId);
    /// Changes fields of a stored record, if there is one. A game that is running does not notice:
    /// see `Players::requireReload`.
    void setFields(std::int64_t playerId, const std::string& path, const ValueMap& fields);

    // For uploads and loads

    static bool belongsTo(std::int64_t playerId, const std::string& wholePath);
    /// A map is merged into the stored one, and anything else replaces it. Gives the size of the row as stored.
    std::size_t store(std::int64_t playerId, const Entry& entry);
    /// The size of all the player's rows as stored.
    std::size_t storedBytes(std::int64_t playerId);
    void remove(std::int64_t playerId, const std::string& wholePath);
    /// The rows of a load reply, in order of creation.
    ValueList rows(std::int64_t playerId, const std::vector<int>& versions);
    /// What `rows` has read in this piece of work, by this store and its copies.
    std::size_t loadedBytes() const { return *m_LoadedBytes; }

private:
    static void fillFigures(Context& context);
    /// Keeps `save_figures` as the player's root record now holds.
    void keepFigures(std::int64_t playerId, const Value& root);
    Value dataAt(std::int64_t playerId, const std::string& wholePath);

    Database& m_Db;
    std::shared_ptr<std::size_t> m_LoadedBytes = std::make_shared<std::size_t>(0);
};

}  // namespace driftkin::server
