#pragma once

#include "server/Features.h"
#include "server/core/Backend.h"

namespace driftkin::server {

/// The game server. It answers on threads of its own from its construction to its destruction.
class GameServer {
public:
    static constexpr std::size_t kMaxBodySize = std::size_t{16} << 20;

    /// Throws `StartError`, for instance when another server has the folder or the port.
    explicit GameServer(const ServerOptions& options, Registry registry = allFeatures());
    /// Finishes the requests that are under way.
    ~GameServer();

    int port() const { return m_Port; }
    /// Such as "http://127.0.0.1:8470/".
    std::string url() const;

    Backend& backend() { return m_Backend; }

private:
    class Listener;

    Backend m_Backend;
    std::unique_ptr<Listener> m_Listener;
    std::string m_Host;
    int m_Port;
};

}  // namespace driftkin::server
