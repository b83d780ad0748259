#pragma once

#include "server/Features.h"
#include "server/core/Backend.h"

namespace driftkin::server {

class HttpFront;

/// The game server. It answers on threads of its own from its construction to its destruction.
class GameServer {
public:
    static constexpr std::size_t kMaxBodySize = std::size_t{16} << 20;
    /// The bodies of the requests being read and answered at once: sixteen of the largest, thousands of the usual.
    static constexpr std::size_t kBodyBudget = std::size_t{256} << 20;
    /// The replies being written at once that their clients have not taken yet.
    static constexpr std::size_t kReplyBudget = std::size_t{256} << 20;

    /// Throws `StartError`, for instance when another server has the folder or the port.
    explicit GameServer(const ServerOptions& options, Registry registry = allFeatures());
    /// Finishes the requests that are under way, and closes every connection.
    ~GameServer();

    int port() const { return m_Port; }
    /// Such as "http://127.0.0.1:8470/".
    std::string url() const;

    Backend& backend() { return m_Backend; }

private:
    Backend m_Backend;
    std::unique_ptr<HttpFront> m_Front;
    std::string m_Host;
    int m_Port;
};

}  // namespace driftkin::server
