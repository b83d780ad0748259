#pragma once

#include "server/core/Players.h"

namespace driftkin::server {

/// A session, as one of its keys shows it.
struct Session {
    enum KeyState {
        kCurrent,
        /// A resume has issued a newer key, perhaps in a reply that was lost.
        kSuperseded,
        /// The save may have changed since the key was issued, so its holder has to reload.
        kStale,
    };

    std::int64_t id = 0;
    std::int64_t playerId = 0;
    std::int64_t deviceId = 0;
    std::int64_t keyId = 0;
    KeyState keyState = kCurrent;
    /// The number of the latest batch that was run; 0 before the first.
    std::int64_t lastBatch = 0;
};

/// The sessions and their keys. Of a player's keys at most one is current.
class Sessions {
public:
    struct Secrets {
        std::string sessionId;
        std::string key;
    };

    static void registerTables(Registry& registry);

    explicit Sessions(Database& db) : m_Db(db) {}

    /// Makes the player's earlier sessions stale.
    Secrets open(const Players::Device& device);
    /// Nothing unless the key was issued for that session.
    std::optional<Session> find(const std::string& sessionId, const std::string& key);
    /// Makes it the current session of the player, and gives its new key.
    std::string resume(const Session& session, std::int64_t playerId);
    /// Makes the player's sessions stale: the server has changed the save, or the player has logged in or resumed
    /// elsewhere. Their answers stay: the resend of a batch that ran before, its answer lost on the way, is answered
    /// as it was, so that the game knows what the server stored of it before it loads the save again. Told to reload
    /// instead, the game would take what that batch stored for a change of its own still to be made.
    void requireReload(std::int64_t playerId);

    /// What the latest batch was answered, for the case that it is sent again.
    void rememberBatch(const Session& session, std::int64_t number, const Value& answers);
    Value lastAnswers(const Session& session);

private:
    std::string issueKey(std::int64_t session);

    Database& m_Db;
};

}  // namespace driftkin::server
