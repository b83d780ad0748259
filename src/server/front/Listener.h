#pragma once

// Only the front's own sources include this: it brings in the network library, which stays inside the server.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "server/front/HttpFront.h"

namespace driftkin::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

class Connection;

/// Accepts connections up to the bound, and keeps what they share: the workers, the budget for bodies and the count of
/// requests under way, which an orderly stop waits for.
class HttpListener {
public:
    HttpListener(HttpLimits limits, HttpRoutes routes);
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;
    ~HttpListener();

    int listen(const std::string& host, int port);

    // For the connections

    const HttpLimits& limits() const { return m_Limits; }
    const HttpRoutes& routes() const { return m_Routes; }
    asio::thread_pool& workers() { return m_Workers; }
    /// False once the front stops: the request is then not taken.
    bool beginRequest();
    void endRequest();
    /// Takes bytes from the budget for a body; false when too few are left.
    bool reserveBody(std::size_t size);
    void releaseBody(std::size_t size);
    /// Called as a connection is destroyed.
    void forget(Connection* connection);

private:
    void bind(const std::string& host, int port);
    void accept();
    void onAccepted(ErrorCode error, tcp::socket socket);
    /// Registers the connection unless the front stops; gives whether there is room for more.
    bool admit(const std::shared_ptr<Connection>& connection, bool& hasRoom);
    void stop();

    HttpLimits m_Limits;
    HttpRoutes m_Routes;

    // Above the I/O context, since connections that it still holds unregister as it destroys them.
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> m_Open;
    std::size_t m_RequestsUnderWay = 0;
    std::size_t m_BodyBytes = 0;
    bool m_IsStopping = false;
    /// Set while the bound holds accepting back.
    bool m_IsFull = false;

    asio::io_context m_Io;
    asio::executor_work_guard<asio::io_context::executor_type> m_KeepRunning = asio::make_work_guard(m_Io);
    asio::strand<asio::io_context::executor_type> m_AcceptStrand = asio::make_strand(m_Io);
    tcp::acceptor m_Acceptor{m_AcceptStrand};
    asio::steady_timer m_RetryTimer{m_AcceptStrand};
    asio::thread_pool m_Workers;
    std::vector<std::thread> m_IoThreads;
};

/// One client's connection: reads its requests one after the other, each within the time limit, and writes each
/// reply before it reads the next request.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpListener& listener);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void start();
    /// Closes the connection at once when it waits for a request, and after its reply when it is being answered.
    void stop();

private:
    void readHead();
    void onHead(ErrorCode error);
    void readBody();
    void onBody(ErrorCode error);
    void answer();
    void reply(HttpReply reply);
    void onWritten(ErrorCode error, bool keepsOpen);
    /// Answers and closes, without reading what the client may still send; `refusal` is the reply's text.
    void refuse(http::status status, const std::string& refusal);
    /// Reads and drops what the client still sends after a refusal, so that closing does not destroy the reply
    /// before the client has read it.
    void drain();
    void close();
    void releaseBody();

    HttpListener& m_Listener;
    beast::tcp_stream m_Stream;
    beast::flat_buffer m_Buffer;
    std::optional<http::request_parser<http::string_body>> m_Parser;
    HttpRequest m_Request;
    unsigned m_Version = 11;
    bool m_KeepsOpen = false;
    std::size_t m_ReservedBody = 0;
    http::response<http::empty_body> m_Continue;
    http::response<http::string_body> m_Response;
    /// From the hand-over of a whole request until its reply is written.
    bool m_IsAnswering = false;
    bool m_IsStopping = false;
};

}  // namespace driftkin::server
