#include "server/GameServer.h"

#include "server/front/HttpFront.h"

namespace driftkin::server {
namespace {

/// A type that no client or proxy on the way takes for text to convert or compress.
constexpr char kContentType[] = "application/octet-stream";
constexpr std::size_t kMaxPathLength = 1024;

/// The path below the server's root. A client puts the number of its build in front, and all builds are served alike.
std::string relativePath(const std::string& path) {
    const std::size_t slash = path.find_first_not_of("0123456789", 1);
    const bool hasBuildFolder = slash != std::string::npos && slash > 1 && path[slash] == '/';
    return path.empty() ? path : path.substr(hasBuildFolder ? slash + 1 : 1);
}

HttpReply replyOf(Backend::Reply reply) {
    return {reply.status, reply.contentType.empty() ? kContentType : std::move(reply.contentType),
            std::move(reply.body)};
}

/// Keeps the front from reading the body of a request that nothing would answer.
bool isServed(const HttpRequest& request) {
    if (request.path.size() > kMaxPathLength) return false;
    if (request.method == "GET" || request.method == "HEAD") return true;
    const std::string path = relativePath(request.path);
    return request.method == "POST" && (path == protocol::kTransactionsPath || path == protocol::kPlayerInfoPath);
}

HttpReply answer(Backend& backend, const HttpRequest& request) {
    const std::string path = relativePath(request.path);
    if (request.method != "POST") return replyOf(backend.pageOrAsset(path));
    if (request.header("Content-Type").starts_with("multipart/form-data")) {
        return replyOf({Backend::kBadRequest, "not a plain form"});
    }
    if (path == protocol::kPlayerInfoPath) return replyOf(backend.playerInfo(request.body));
    return replyOf(backend.transactions(request.body, request.header(protocol::kBatchNumberHeader)));
}

HttpLimits limitsOf(const ServerOptions& options) {
    return {.maxBodySize = GameServer::kMaxBodySize,
            .requestTime = options.requestTimeLimit,
            .maxConnections = options.maxConnections,
            .bodyBudget = GameServer::kBodyBudget,
            .replyBudget = GameServer::kReplyBudget,
            .addressShare = options.addressShare};
}

}  // namespace

GameServer::GameServer(const ServerOptions& options, Registry registry)
    : m_Backend(options, std::move(registry)),
      m_Front(std::make_unique<HttpFront>(
          limitsOf(options),
          HttpRoutes{.isServed = &isServed,
                     .answer = [this](const HttpRequest& request) { return answer(m_Backend, request); }})),
      m_Host(options.host),
      m_Port(m_Front->listen(options.host, options.port)) {
    m_Backend.usePublicUrl(url());
}

GameServer::~GameServer() = default;

std::string GameServer::url() const {
    const bool isIpv6 = m_Host.find(':') != std::string::npos;
    return fmt::format("http://{}:{}/", isIpv6 ? '[' + m_Host + ']' : m_Host, m_Port);
}

}  // namespace driftkin::server
