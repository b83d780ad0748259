#pragma once

#include "server/core/Database.h"

namespace driftkin::server {

class Registry;

/// The accounts: the table `players`, which features may join, and the table `devices`, whose ids lead to them.
class Players {
public:
    struct Device {
        std::int64_t id = 0;
        std::int64_t playerId = 0;
    };

    static void registerTables(Registry& registry);

    Players(Database& db, std::int64_t now) : m_Db(db), m_Now(now) {}

    /// A player whom no device leads to yet.
    std::int64_t create(const std::string& name = {});
    bool exists(std::int64_t playerId);
    std::string name(std::int64_t playerId);
    void setName(std::int64_t playerId, const std::string& name);
    /// The server time at which the account was made.
    std::int64_t createdAt(std::int64_t playerId);
    /// The server time of the player's latest request; 0 when there has been none.
    std::int64_t lastActive(std::int64_t playerId);
    void markActive(std::int64_t playerId);

    /// Makes the player's running game load its save again before it may send anything more.
    void requireReload(std::int64_t playerId);

    std::optional<Device> findDevice(const std::string& uuid);
    /// A device that is not known gets a new player.
    Device findOrAddDevice(const std::string& uuid);
    /// From its next resume or log-in on, the device plays as this player.
    void moveDevice(std::int64_t deviceId, std::int64_t playerId);

private:
    Database& m_Db;
    std::int64_t m_Now;
};

}  // namespace driftkin::server
