#pragma once

#include <chrono>
#include <filesystem>

#include "platform/core/Core.h"
#include "wire/Crc.h"

namespace driftkin::server {

struct ServerOptions {
    /// Holds the database. It is created if it is missing.
    std::filesystem::path dataDir{};
    /// The packed content. Without it there are no assets to serve and the game data is empty.
    std::filesystem::path appDir{};
    std::string host = "127.0.0.1";
    /// 0 takes any free port.
    int port = 0;
    /// Requests that name another project are refused.
    std::uint32_t projectId = Crc::crc("k7");
    /// A receipt of the test store proves no payment, so only a player's own server should take it.
    bool acceptTestReceipts = false;
    /// The address at which players reach this server, ending in "/", for the pages that it makes. Empty: the address
    /// it listens on. A backend without either makes no pages.
    std::string publicUrl{};
    /// Where the players of this server may write with their questions, a mail address or a page, which the help page
    /// names. Empty: the help page tells them to ask whoever runs the server.
    std::string supportContact{};
    /// How long a connection has to bring one whole request, headers and body, from its opening or from its last
    /// reply; it is closed when the time runs out. Also the time that a reply has to leave.
    std::chrono::milliseconds requestTimeLimit = std::chrono::seconds(30);
    /// Connections beyond these wait to be accepted until others close.
    std::size_t maxConnections = 10000;
    /// The percentage of the connections, and of the memory for the requests read and the replies written at once,
    /// that the clients of one address may hold together, so that one address never keeps the others out. Behind a
    /// proxy every client has the proxy's address, and this is 100.
    std::size_t addressShare = 10;
    /// Whether the server's own players keep their alliances and talk in the chats, as a player alone on the server
    /// needs. A test of another feature among players of its own leaves them quiet.
    bool livelyResidents = true;
    /// Each player's batches hold the server's lock for this share of its time on average, for this much at once at
    /// the most, and a batch for this long at the most (`LockShares`).
    double lockSharePerSecond = 0.02;
    std::chrono::milliseconds lockAllowance = std::chrono::seconds(1);
    std::chrono::milliseconds batchLockLimit = std::chrono::milliseconds(100);

    /// The lock limits of a server that only one player reaches, such as the one that the game starts for itself: it
    /// shares the lock with nobody, and a slow machine must not have that player's own batches given up.
    static constexpr std::chrono::milliseconds kLockUnshared = std::chrono::hours(1);
};

/// The server cannot start; the message is meant for the user.
struct StartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace driftkin::server
