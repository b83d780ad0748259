/*
 * Hands out random session ids and keys and stores only their digests, so a lookup digests what
 * the client shows and compares that. Opening or resuming a session issues a key; finding one
 * turns an id and key into a `Session` whose key state tells whether its holder may go on.
 * Staleness is a mark on keys that already exist, so a key issued afterwards starts fresh.
 */
#include "server/core/Sessions.h"

#include "platform/codec/Amf3.h"
#include "platform/core/Random.h"
#include "server/core/Digest.h"
#include "server/core/Registry.h"

namespace driftkin::server {
namespace {

constexpr std::size_t kSecretDigits = 32;
/// A game that was left running can resume until its device has logged in this many times more.
constexpr int kSessionsPerDevice = 16;
// Trimming comes before the new key is added, so a session can hold 9, or 10 when the key shown
// was older than the newest 8.
constexpr int kKeysPerSession = 8;

}  // namespace

void Sessions::registerTables(Registry& registry) {
    // Ids grow and are never reused, which lets the queries below take the highest id for the
    // newest session or key.
    registry.schema("sessions", {R"(
        CREATE TABLE sessions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            digest BLOB NOT NULL UNIQUE,
            player_id INTEGER NOT NULL REFERENCES players,
            device_id INTEGER NOT NULL REFERENCES devices,
            last_batch INTEGER NOT NULL DEFAULT 0,
            last_answers BLOB);
        CREATE INDEX sessions_by_player ON sessions (player_id);
        CREATE INDEX sessions_by_device ON sessions (device_id);
        CREATE TABLE session_keys (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            session_id INTEGER NOT NULL REFERENCES sessions ON DELETE CASCADE,
            digest BLOB NOT NULL,
            stale INTEGER NOT NULL DEFAULT 0);
        CREATE INDEX session_keys_by_session ON session_keys (session_id);
    )"});
}

Sessions::Secrets Sessions::open(const Players::Device& device) {
    // Before the new key exists, or it would be marked stale too.
    requireReload(device.playerId);
    const std::string sessionId = Random::secretHex(kSecretDigits);
    const std::int64_t session = m_Db.insert("INSERT INTO sessions (digest, player_id, device_id) VALUES (?, ?, ?)",
                                             digestOf(sessionId), device.playerId, device.id);
    // Skips the device's 16 newest sessions, the one just inserted among them, and deletes the
    // rest; LIMIT -1 means no limit.
    m_Db.run(R"(DELETE FROM sessions WHERE id IN
                (SELECT id FROM sessions WHERE device_id = ? ORDER BY id DESC LIMIT -1 OFFSET ?))",
             device.id, kSessionsPerDevice);
    return {sessionId, issueKey(session)};
}

std::optional<Session> Sessions::find(const std::string& sessionId, const std::string& key) {
    const Value row = m_Db.row(R"(
        SELECT s.id, s.player_id, s.device_id, s.last_batch, k.id AS key_id, k.stale,
               k.id = (SELECT MAX(id) FROM session_keys WHERE session_id = s.id) AS newest
        FROM sessions s JOIN session_keys k ON k.session_id = s.id
        WHERE s.digest = ? AND k.digest = ?)",
                               digestOf(sessionId), digestOf(key));
    if (row.isNull()) return std::nullopt;
    // With keys 5 and 9 in a session, 9 is current and 5 superseded, but a stale mark overrides
    // either.
    const Session::KeyState stateIfFresh = row["newest"].asBool() ? Session::kCurrent : Session::kSuperseded;
    return Session{
        .id = row["id"].asInt64(),
        .playerId = row["player_id"].asInt64(),
        .deviceId = row["device_id"].asInt64(),
        .keyId = row["key_id"].asInt64(),
        .keyState = row["stale"].asBool() ? Session::kStale : stateIfFresh,
        .lastBatch = row["last_batch"].asInt64(),
    };
}

std::string Sessions::resume(const Session& session, std::int64_t playerId) {
    if (session.keyState == Session::kStale || session.playerId != playerId) {
        // The session changes hands first, so that `requireReload` reaches its own old keys along
        // with the player's other sessions.
        m_Db.run("UPDATE sessions SET player_id = ? WHERE id = ?", playerId, session.id);
        requireReload(playerId);
    }
    // The key that was shown stays, since the reply with the new one may never arrive.
    m_Db.run(R"(DELETE FROM session_keys WHERE id != ? AND id IN
                (SELECT id FROM session_keys WHERE session_id = ? ORDER BY id DESC LIMIT -1 OFFSET ?))",
             session.keyId, session.id, kKeysPerSession);
    return issueKey(session.id);
}

void Sessions::requireReload(std::int64_t playerId) {
    m_Db.run("UPDATE session_keys SET stale = 1 WHERE session_id IN (SELECT id FROM sessions WHERE player_id = ?)",
             playerId);
}

// One statement sets both, so the number and the answers always belong to the same batch; those of
// the batch before are overwritten.
void Sessions::rememberBatch(const Session& session, std::int64_t number, const Value& answers) {
    m_Db.run("UPDATE sessions SET last_batch = ?, last_answers = ? WHERE id = ?", number, amf3::encode(answers),
             session.id);
}

Value Sessions::lastAnswers(const Session& session) {
    const Value stored = m_Db.value("SELECT last_answers FROM sessions WHERE id = ?", session.id);
    // Null until a first batch has been remembered, and then there is nothing to decode.
    return stored.isNull() ? stored : amf3::decode(stored.bytes(), {.typedAsMaps = true});
}

// The new key has the session's highest id, which by itself makes the earlier ones superseded. The
// returned text is the only readable copy.
std::string Sessions::issueKey(std::int64_t session) {
    const std::string key = Random::secretHex(kSecretDigits);
    m_Db.run("INSERT INTO session_keys (session_id, digest) VALUES (?, ?)", session, digestOf(key));
    return key;
}

}  // namespace driftkin::server
