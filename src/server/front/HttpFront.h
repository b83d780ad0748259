#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace driftkin::server {

class HttpListener;

/// A request as it came, its path without the query and with its escapes decoded.
struct HttpRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The header's value, or "" when the request has none; the name matches in any case.
    std::string header(std::string_view name) const;
};

struct HttpReply {
    int status = 0;
    std::string contentType;
    std::string body;
};

/// What one connection, and all of them together, may hold of the server.
struct HttpLimits {
    /// A longer body is answered 413.
    std::size_t maxBodySize = 0;
    /// From a connection's opening or its last reply to having the whole next request; then it is closed. Also the
    /// time that a reply has to leave.
    std::chrono::milliseconds requestTime{};
    /// Connections beyond these wait in the system's queue until others close.
    std::size_t maxConnections = 0;
    /// The bodies of all the requests being read and answered at once, counted as their bytes arrive; a request whose
    /// body goes beyond is answered 503, and its client tries again later.
    std::size_t bodyBudget = 0;
    /// The replies written at once that their clients have not taken yet. A reply beyond is answered 503 instead.
    std::size_t replyBudget = 0;
    /// The percentage of the connections, and of each budget, that the clients of one address may hold together, so
    /// that one of them never keeps the others out. A connection beyond is refused at once with 503, and so are a body
    /// and a reply beyond; a share is never smaller than one connection or the largest body.
    std::size_t addressShare = 100;
};

/// What the front asks of the server behind it.
struct HttpRoutes {
    /// Whether a request whose headers have come is worth reading whole; the others are answered 404 at once.
    std::function<bool(const HttpRequest& head)> isServed;
    /// Runs on one of the front's workers, while the front goes on reading other connections.
    std::function<HttpReply(const HttpRequest& request)> answer;
};

/// The server's sockets. Connections are read as their bytes come, without a thread of their own; each whole request
/// goes to a small pool of workers, and its reply is written back as the client takes it. A connection stays open for
/// the client's next request unless either side says otherwise.
class HttpFront {
public:
    HttpFront(HttpLimits limits, HttpRoutes routes);
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;
    /// Stops accepting, closes the connections that wait for a request, finishes the requests under way and writes
    /// their replies.
    ~HttpFront();

    /// Gives the port, which is any free one for 0. Throws `StartError`.
    int listen(const std::string& host, int port);

private:
    std::unique_ptr<HttpListener> m_Listener;
};

}  // namespace driftkin::server
