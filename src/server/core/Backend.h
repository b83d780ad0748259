#pragma once

#include <mutex>

#include "server/core/FolderLock.h"
#include "server/core/LockShares.h"
#include "server/core/Registry.h"

namespace driftkin::server {

class PostedForm;

/// The game server without its sockets. Safe on any thread.
class Backend {
public:
    struct Reply {
        int status = 0;
        std::string body;
        /// The server's binary type when empty.
        std::string contentType = {};
    };

    static constexpr char kDatabaseFile[] = "server.sqlite";
    static constexpr int kOk = 200;
    static constexpr int kBadRequest = 400;
    static constexpr int kNotFound = 404;
    static constexpr int kTooLarge = 413;
    static constexpr int kTooManyRequests = 429;
    static constexpr int kServerError = 500;

    /// Throws `StartError`.
    Backend(ServerOptions options, Registry registry);

    // Both take a form-encoded body, and have committed whatever they changed when they return.
    Reply playerInfo(std::string_view body);
    Reply transactions(std::string_view body, const std::string& batchNumber);

    /// The packed file at an address such as "assets/xml/levels/home.sno".
    Reply asset(const std::string& path) const;
    /// A web page that a feature makes, such as a shared beast's, or else the packed file.
    Reply pageOrAsset(const std::string& path);
    /// Where players reach the server, for the addresses of its pages. Kept when one was given at start.
    void usePublicUrl(const std::string& url);

    const Registry& registry() const { return m_Registry; }

    /// Runs the work between requests, in a database transaction of its own.
    void with(const std::function<void(Context&)>& work);
    /// Runs the work while no thread of the server is inside the database or may enter it. A copy of the process made
    /// meanwhile (a fork), in which only the calling thread goes on, finds every lock of the database free, and may go
    /// on using it through `with`.
    void holdStill(const std::function<void()>& work);

private:
    /// Gives the body of the reply; takes the lock for as long as it needs the database.
    using Endpoint = std::function<std::string(const PostedForm&)>;

    Reply answer(std::string_view body, const Endpoint& endpoint);
    Reply answerOrRefuse(std::string_view body, const Endpoint& endpoint);

    ServerOptions m_Options;
    Registry m_Registry;
    FolderLock m_Lock;
    Database m_Db;
    GameData m_Data;
    /// Kept under the lock.
    LockShares m_Shares;
    std::mutex m_Mutex;
};

}  // namespace driftkin::server
