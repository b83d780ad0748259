#include "server/GameServer.h"

#include <httplib.h>

#include <atomic>
#include <thread>

namespace driftkin::server {
namespace {

/// A type that the library does not compress, which would cost more time than it saves.
constexpr char kContentType[] = "application/octet-stream";
constexpr std::size_t kMaxPathLength = 1024;

/// The path below the server's root. A client puts the number of its build in front, and all builds are served alike.
std::string relativePath(const std::string& path) {
    const std::size_t slash = path.find_first_not_of("0123456789", 1);
    const bool hasBuildFolder = slash != std::string::npos && slash > 1 && path[slash] == '/';
    return path.empty() ? path : path.substr(hasBuildFolder ? slash + 1 : 1);
}

void send(httplib::Response& response, Backend::Reply reply) {
    response.status = reply.status;
    response.set_header("Content-Type", reply.contentType.empty() ? kContentType : reply.contentType);
    response.body = std::move(reply.body);
}

/// Keeps the library from reading the body of a request that nothing would answer.
bool isServed(const httplib::Request& request) {
    if (request.path.size() > kMaxPathLength) return false;
    if (request.method == "GET" || request.method == "HEAD") return true;
    const std::string path = relativePath(request.path);
    return request.method == "POST" && (path == protocol::kTransactionsPath || path == protocol::kPlayerInfoPath);
}

Backend::Reply answerPost(Backend& backend, const httplib::Request& request, const httplib::ContentReader& read) {
    if (request.is_multipart_form_data()) return {Backend::kBadRequest, "not a plain form"};

    std::string body;
    bool isTooLarge = request.get_header_value<std::uint64_t>("Content-Length") > GameServer::kMaxBodySize;
    const bool isWhole = read([&](const char* data, std::size_t length) {
        isTooLarge = isTooLarge || body.size() + length > GameServer::kMaxBodySize;
        if (!isTooLarge) body.append(data, length);
        return !isTooLarge;
    });
    if (isTooLarge) return {Backend::kTooLarge, "the request is too large"};
    if (!isWhole) return {Backend::kBadRequest, "the request was cut short"};

    if (relativePath(request.path) == protocol::kPlayerInfoPath) return backend.playerInfo(body);
    return backend.transactions(body, request.get_header_value(protocol::kBatchNumberHeader));
}

}  // namespace

/// The socket and its threads.
class GameServer::Listener {
public:
    explicit Listener(Backend& backend) {
        using httplib::Request;
        using httplib::Response;
        using Routing = httplib::Server::HandlerResponse;

        // An open connection would hold one of the few worker threads between a player's requests.
        m_Http.set_keep_alive_max_count(1);
        m_Http.set_tcp_nodelay(true);
        m_Http.set_payload_max_length(kMaxBodySize);
        // The library's default would let two servers share a port.
        m_Http.set_socket_options([this](socket_t socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            m_Socket = socket;
        });

        m_Http.set_pre_routing_handler([](const Request& request, Response& response) {
            if (isServed(request)) return Routing::Unhandled;
            send(response, {Backend::kNotFound, "not found"});
            return Routing::Handled;
        });
        m_Http.Get(".*", [&backend](const Request& request, Response& response) {
            send(response, backend.pageOrAsset(relativePath(request.path)));
        });
        m_Http.Post(".*", [&backend](const Request& request, Response& response, const httplib::ContentReader& read) {
            send(response, answerPost(backend, request, read));
        });
    }

    ~Listener() {
        m_Http.stop();
        if (m_Thread.joinable()) m_Thread.join();
    }

    /// Gives the port.
    int start(const std::string& host, int port) {
        const int bound = port == 0 ? m_Http.bind_to_any_port(host) : m_Http.bind_to_port(host, port) ? port : -1;
        if (bound < 0) throw StartError(fmt::format("Cannot listen on {}, port {}.", host, port));
        // The library lets only five connections wait.
        listen(m_Socket, SOMAXCONN);

        m_Thread = std::thread([this] {
            m_Http.listen_after_bind();
            m_HasEnded = true;
        });
        // Until it runs, the library would ignore a request to stop.
        while (!m_Http.is_running() && !m_HasEnded) std::this_thread::yield();
        return bound;
    }

private:
    httplib::Server m_Http;
    socket_t m_Socket = -1;
    std::thread m_Thread;
    std::atomic<bool> m_HasEnded = false;
};

GameServer::GameServer(const ServerOptions& options, Registry registry)
    : m_Backend(options, std::move(registry)),
      m_Listener(std::make_unique<Listener>(m_Backend)),
      m_Host(options.host),
      m_Port(m_Listener->start(options.host, options.port)) {
    m_Backend.usePublicUrl(url());
}

GameServer::~GameServer() = default;

std::string GameServer::url() const {
    const bool isIpv6 = m_Host.find(':') != std::string::npos;
    return fmt::format("http://{}:{}/", isIpv6 ? '[' + m_Host + ']' : m_Host, m_Port);
}

}  // namespace driftkin::server
