/*
 * Keeps the accounts and the devices that lead to them in two tables. A device is looked up by the
 * digest of its uuid, and the player id found there is what the account methods take. The times
 * written are the `now` given to the constructor, so all that one object writes bears the same
 * time.
 */
#include "server/core/Players.h"

#include "server/core/Digest.h"
#include "server/core/Registry.h"
#include "server/core/Sessions.h"

namespace driftkin::server {

void Players::registerTables(Registry& registry) {
    // AUTOINCREMENT keeps SQLite from giving the id of a deleted player to a new one, so an id
    // noted elsewhere cannot come to mean somebody else.
    registry.schema("players", {R"(
        CREATE TABLE players (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            name TEXT NOT NULL,
            created_at INTEGER NOT NULL,
            last_active INTEGER NOT NULL DEFAULT 0,
            language TEXT NOT NULL DEFAULT '',
            trace_enabled INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE devices (
            id INTEGER PRIMARY KEY,
            uuid_digest BLOB NOT NULL UNIQUE,
            uuid_crc INTEGER NOT NULL,
            player_id INTEGER NOT NULL REFERENCES players);
    )",
                                // A search among the players most recently active stops once it has enough.
                                "CREATE INDEX players_by_activity ON players (last_active)"});
}

std::int64_t Players::create(const std::string& name) {
    return m_Db.insert("INSERT INTO players (name, created_at) VALUES (?, ?)", name, m_Now);
}

// The query gives 1 for a known id and null when no row matches.
bool Players::exists(std::int64_t playerId) {
    return m_Db.value("SELECT 1 FROM players WHERE id = ?", playerId).asBool();
}

std::string Players::name(std::int64_t playerId) {
    return m_Db.value("SELECT name FROM players WHERE id = ?", playerId).asText();
}

void Players::setName(std::int64_t playerId, const std::string& name) {
    m_Db.run("UPDATE players SET name = ? WHERE id = ?", name, playerId);
}

std::int64_t Players::createdAt(std::int64_t playerId) {
    return m_Db.value("SELECT created_at FROM players WHERE id = ?", playerId).asInt64();
}

std::int64_t Players::lastActive(std::int64_t playerId) {
    return m_Db.value("SELECT last_active FROM players WHERE id = ?", playerId).asInt64();
}

// An id without a row changes nothing and raises no error, as the number of changed rows is not
// looked at.
void Players::markActive(std::int64_t playerId) {
    m_Db.run("UPDATE players SET last_active = ? WHERE id = ?", m_Now, playerId);
}

void Players::requireReload(std::int64_t playerId) {
    Sessions(m_Db).requireReload(playerId);
}

// The digest column is UNIQUE, so at most one row matches. The uuid has to be the same byte for
// byte, letter case included.
std::optional<Players::Device> Players::findDevice(const std::string& uuid) {
    const Value row = m_Db.row("SELECT id, player_id FROM devices WHERE uuid_digest = ?", digestOf(uuid));
    if (row.isNull()) return std::nullopt;
    return Device{row["id"].asInt64(), row["player_id"].asInt64()};
}

Players::Device Players::findOrAddDevice(const std::string& uuid) {
    if (const std::optional<Device> known = findDevice(uuid)) return *known;
    // The player is made first because the device's row needs its id. Run inside
    // `Database::atomically`, the two inserts are kept or dropped together.
    const std::int64_t playerId = create();
    return {m_Db.insert("INSERT INTO devices (uuid_digest, uuid_crc, player_id) VALUES (?, ?, ?)", digestOf(uuid),
                        Crc::crc(uuid), playerId),
            playerId};
}

// Only the link changes: the former player's row stays, and several devices may lead to one
// player.
void Players::moveDevice(std::int64_t deviceId, std::int64_t playerId) {
    m_Db.run("UPDATE devices SET player_id = ? WHERE id = ?", playerId, deviceId);
}

}  // namespace driftkin::server
