/*
 * Stores each player's save as AMF3 blobs in SQLite, one row per player and path, and copies two
 * numbers of the root record into `save_figures`. `store` and `setFields` both read the old
 * record, merge the change into it, encode the result and write it back; when the root was
 * written, `keepFigures` then runs on the merged result. Feature calls such as `record`,
 * `elements` and `setFields` take paths below the root, while `store`, `remove` and `belongsTo`
 * take whole paths that begin with the player's id.
 */
#include "server/saves/SaveStore.h"

#include <cmath>

#include "platform/codec/Amf3.h"
#include "platform/codec/Base64.h"
#include "server/core/Registry.h"
#include "wire/SaveFormat.h"

namespace driftkin::server {
namespace {

// For player 7, "pets/r0" becomes "7/pets/r0", and an empty path becomes "7", the root record.
std::string wholePathOf(std::int64_t playerId, const std::string& path) {
    return path.empty() ? std::to_string(playerId) : fmt::format("{}/{}", playerId, path);
}

/// Null for a row that is missing or damaged, which the next upload then replaces.
Value decodeData(const Value& stored) {
    if (!stored.isBytes()) return nullptr;
    try {
        return amf3::decode(stored.bytes(), {.typedAsMaps = true});
    } catch (const DecodeError&) {
        return nullptr;
    }
}

bool isRootPath(std::int64_t playerId, const std::string& wholePath) {
    return wholePath == std::to_string(playerId);
}

// The merge is one level deep: stored {level: 3, medals: 5} with changes {medals: 9} gives {level:
// 3, medals: 9}, but a nested map or list is replaced whole. Labels absent from the changes stay,
// so leaving a field out does not delete it. When the stored value is null, the changes become the
// entire record.
Value merged(Value stored, const Value& changes) {
    if (!stored.isMap() || !changes.isMap()) return changes;
    for (const auto& [label, value] : changes.map()) stored.editMap().set(label, value);
    return stored;
}

}  // namespace

void SaveStore::registerTables(Registry& registry) {
    registry.schema("saves", {R"(
        CREATE TABLE save_rows (
            id INTEGER PRIMARY KEY,
            player_id INTEGER NOT NULL REFERENCES players,
            path TEXT NOT NULL,
            path_hash TEXT NOT NULL,
            class_hash INTEGER,
            version INTEGER NOT NULL,
            app_version INTEGER NOT NULL,
            data BLOB NOT NULL,
            UNIQUE (player_id, path));
    )",
                              R"(
        CREATE TABLE save_figures (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            medals INTEGER NOT NULL,
            lunar_jacked REAL NOT NULL);
    )"});
    registry.onStart(&fillFigures);
}

void SaveStore::fillFigures(Context& context) {
    // Finds nothing after the first start with the table, since every root record is stored with its figures.
    const ValueList missing = context.db.rows(
        "SELECT s.player_id, s.data FROM save_rows s LEFT JOIN save_figures f ON f.player_id = s.player_id "
        "WHERE s.path = CAST(s.player_id AS TEXT) AND f.player_id IS NULL");
    // A root that cannot be decoded still gets a row of zeros, so the query does not pick it up
    // again.
    for (const Value& row : missing) context.saves.keepFigures(row["player_id"].asInt64(), decodeData(row["data"]));
}

void SaveStore::keepFigures(std::int64_t playerId, const Value& root) {
    const Value none;
    const auto field = [&](const char* name) { return root.isMap() ? root[name] : none; };
    const double lunarJacked = field("totalLunarJacked").asNumber();
    // SQLite turns NaN into NULL, which the NOT NULL column would reject, and an infinity would
    // spoil sums, so both become 0.
    m_Db.run("REPLACE INTO save_figures (player_id, medals, lunar_jacked) VALUES (?, ?, ?)", playerId,
             field("medals").asInt(), std::isfinite(lunarJacked) ? lunarJacked : 0.0);
}

Value SaveStore::record(std::int64_t playerId, const std::string& path) {
    return dataAt(playerId, wholePathOf(playerId, path));
}

ValueMap SaveStore::elements(std::int64_t playerId, const std::string& arrayPath) {
    // "0" is the character after "/", so the range holds exactly the paths below the array.
    const std::string array = wholePathOf(playerId, arrayPath);
    // For player 7 and "pets" the bounds are "7/pets/" and "7/pets0".
    const ValueList below =
        m_Db.rows("SELECT path, data FROM save_rows WHERE player_id = ? AND path > ? AND path < ? ORDER BY id",
                  playerId, array + '/', array + '0');
    ValueMap found;
    for (const Value& row : below) {
        const std::string name = row["path"].asText().substr(array.size() + 1);
        // Only direct children count: under "buildingTable", "b5" is kept and
        // "b5/appointmentDatas/a0" is skipped. A damaged element stays in the map with a null
        // value.
        if (name.find('/') == std::string::npos) found.set(arrayPath + '/' + name, decodeData(row["data"]));
    }
    return found;
}

int SaveStore::medals(std::int64_t playerId) {
    return m_Db.value("SELECT medals FROM save_figures WHERE player_id = ?", playerId).asInt();
}

void SaveStore::setFields(std::int64_t playerId, const std::string& path, const ValueMap& fields) {
    const Value data = merged(record(playerId, path), fields);
    const int changed = m_Db.run("UPDATE save_rows SET data = ? WHERE player_id = ? AND path = ?", amf3::encode(data),
                                 playerId, wholePathOf(playerId, path));
    // Without a root row the update changes nothing, and writing figures anyway would list a
    // player who has no root record.
    if (path.empty() && changed > 0) keepFigures(playerId, data);
}

// The slash keeps player 1 from matching "12/pets".
bool SaveStore::belongsTo(std::int64_t playerId, const std::string& wholePath) {
    const std::string root = std::to_string(playerId);
    return wholePath == root || wholePath.starts_with(root + '/');
}

// A conflict updates the row in place, so its id survives and reads ordered by id keep the order
// of creation. A null class hash leaves the stored one standing. The size limits are not checked
// here.
std::size_t SaveStore::store(std::int64_t playerId, const Entry& entry) {
    const Value data = merged(dataAt(playerId, entry.path), entry.data);
    const Bytes encoded = amf3::encode(data);
    // Rows are found by path, so one that was stored under an old hash simply takes the new one.
    m_Db.run(R"(
        INSERT INTO save_rows (player_id, path, path_hash, class_hash, version, app_version, data)
        VALUES (?, ?, ?, ?, ?, ?, ?)
        ON CONFLICT (player_id, path) DO UPDATE SET
            path_hash = excluded.path_hash, class_hash = COALESCE(excluded.class_hash, class_hash),
            version = excluded.version, app_version = excluded.app_version, data = excluded.data)",
             playerId, entry.path, entry.pathHash, entry.classNameHash, entry.version, entry.appVersion, encoded);
    // The figures come from the merged data, since a partial upload without medals would otherwise
    // reset them to 0.
    if (isRootPath(playerId, entry.path)) keepFigures(playerId, data);
    return encoded.size();
}

// SUM over no rows is NULL, hence the COALESCE to 0.
std::size_t SaveStore::storedBytes(std::int64_t playerId) {
    return static_cast<std::size_t>(
        m_Db.value("SELECT COALESCE(SUM(LENGTH(data)), 0) FROM save_rows WHERE player_id = ?", playerId).asInt64());
}

// Removes exactly one row; records below that path stay.
void SaveStore::remove(std::int64_t playerId, const std::string& wholePath) {
    m_Db.run("DELETE FROM save_rows WHERE player_id = ? AND path = ?", playerId, wholePath);
    if (isRootPath(playerId, wholePath)) m_Db.run("DELETE FROM save_figures WHERE player_id = ?", playerId);
}

ValueList SaveStore::rows(std::int64_t playerId, const std::vector<int>& versions) {
    using namespace saveFormat;
    ValueList rows;
    for (const Value& row : m_Db.rows("SELECT * FROM save_rows WHERE player_id = ? ORDER BY id", playerId)) {
        // Rows of other versions are neither returned nor counted as loaded, and an empty list of
        // versions returns nothing.
        if (std::ranges::count(versions, row["version"].asInt()) == 0) continue;
        *m_LoadedBytes += row["data"].bytes().size();
        // The blob goes out as stored, without being decoded. The counter above takes its raw
        // size, while Base64 makes 4 characters of every 3 bytes.
        rows.emplace_back(ValueMap{
            {kRowPath, row["path"]},
            {kRowPathHash, row["path_hash"]},
            {kRowData, base64::encode(row["data"].bytes())},
            {kRowVersion, row["version"]},
            {kRowAppVersion, row["app_version"]},
            {kRowClassNameHash, row["class_hash"]},
        });
    }
    return rows;
}

Value SaveStore::dataAt(std::int64_t playerId, const std::string& wholePath) {
    return decodeData(m_Db.value("SELECT data FROM save_rows WHERE player_id = ? AND path = ?", playerId, wholePath));
}

}  // namespace driftkin::server
