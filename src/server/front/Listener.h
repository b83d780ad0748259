#pragma once

// Only the front's own sources include this: it brings in the network library, which stays inside the server.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <condition_variable>
#include <deque>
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

/// A body that takes memory as its bytes arrive, rather than all that its request announces as soon as the headers
/// have come.
struct GrowingBody {
    using value_type = std::string;

    static std::uint64_t size(const value_type& body) { return body.size(); }

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>&, value_type& body) : m_Body(body) {}

        void init(const boost::optional<std::uint64_t>& length, ErrorCode& error) {
            m_Announced = length.value_or(0);
            error = {};
        }

        template <class Buffers>
        std::size_t put(const Buffers& buffers, ErrorCode& error) {
            const std::size_t size = asio::buffer_size(buffers);
            const std::size_t at = m_Body.size();
            // Grows by doubling, but never beyond the length that the request announced. A string that grows to less
            // than twice its room takes twice all the same, so the last step moves the bytes to a string of the
            // announced size instead.
            if (at + size > m_Body.capacity()) {
                const std::size_t doubled = std::max<std::size_t>(2 * m_Body.capacity(), at + size);
                if (m_Announced >= at + size && doubled > m_Announced) {
                    std::string exact;
                    exact.reserve(m_Announced);
                    exact.append(m_Body);
                    m_Body.swap(exact);
                } else {
                    m_Body.reserve(doubled);
                }
            }
            m_Body.resize(at + size);
            error = {};
            return asio::buffer_copy(asio::buffer(m_Body.data() + at, size), buffers);
        }

        void finish(ErrorCode& error) { error = {}; }

    private:
        value_type& m_Body;
        std::uint64_t m_Announced = 0;
    };
};

using RequestMessage = http::request<GrowingBody>;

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
    enum class Begun { now, later, never };
    /// Whether the connection's request may be answered now. The clients of one address have no more of the workers
    /// than their share, and never less than one, so that their turns at the server's lock come one by one: a request
    /// that finds its address's share under way waits (`later`), and the connection's `answer` is called again once
    /// one of those ends. `never` once the front stops: the request is then not taken.
    Begun beginRequest(const std::shared_ptr<Connection>& connection, const std::string& address);
    void endRequest(const std::string& address);
    /// Lets the next connection of the address that waits for its turn try again, when a turn is free: called by one
    /// that was let try but does not begin.
    void passTurn(const std::string& address);
    /// Takes bytes from the budget for bodies, on the address's share; false when too few are left.
    bool reserveBody(const std::string& address, std::size_t size);
    void releaseBody(const std::string& address, std::size_t size);
    /// Takes bytes from the budget for replies, on the address's share; false when too few are left.
    bool reserveReply(const std::string& address, std::size_t size);
    void releaseReply(const std::string& address, std::size_t size);
    /// Whether the replies that the address's clients have not taken hold half its share or more (or the budget is
    /// full), so that another request of theirs is refused before it is answered: the reply would most likely not fit.
    bool holdsItsReplies(const std::string& address);
    /// Called as a connection is destroyed.
    void forget(Connection* connection, const std::string& address);

private:
    void bind(const std::string& host, int port);
    void accept();
    void onAccepted(ErrorCode error, tcp::socket socket);
    /// Registers the connection unless the front stops or its address holds its share; gives whether there is room
    /// for more.
    bool admit(tcp::socket& socket, bool& hasRoom);
    void stop();

    /// What the clients of one address hold.
    struct Holding {
        std::size_t connections = 0;
        std::size_t bodyBytes = 0;
        std::size_t replyBytes = 0;
        std::size_t answered = 0;
        std::deque<std::shared_ptr<Connection>> waiting;
    };
    /// Forgets an address that holds nothing any more. Takes the lock held.
    void tidy(const std::string& address);
    /// Takes the first connection that waits for a turn of the address, when one is free. Takes the lock held.
    std::shared_ptr<Connection> nextWaiting(const std::string& address);

    HttpLimits m_Limits;
    HttpRoutes m_Routes;

    // Above the I/O context, since connections that it still holds unregister as it destroys them.
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> m_Open;
    std::size_t m_RequestsUnderWay = 0;
    std::size_t m_BodyBytes = 0;
    std::size_t m_ReplyBytes = 0;
    std::unordered_map<std::string, Holding> m_ByAddress;
    std::size_t m_ConnectionsPerAddress = 0;
    std::size_t m_BodyBytesPerAddress = 0;
    std::size_t m_ReplyBytesPerAddress = 0;
    std::size_t m_RequestsPerAddress = 0;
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
    Connection(tcp::socket socket, std::string address, HttpListener& listener);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void start();
    /// Answers the request that waited for its turn.
    void resume();
    /// Closes the connection at once when it waits for a request, and after its reply when it is being answered.
    void stop();

private:
    void readHead();
    void onHead(ErrorCode error);
    void readBody();
    void onBody(ErrorCode error);
    /// Hands the request that has come whole to a worker, unless it has to wait for its turn.
    void answer();
    /// `fits`: whether the reply has its room in the budget for replies.
    void reply(HttpReply reply, bool fits);
    void onWritten(ErrorCode error, bool keepsOpen);
    /// Answers and closes, without reading what the client may still send; `refusal` is the reply's text.
    void refuse(http::status status, const std::string& refusal);
    /// Reads and drops what the client still sends after a refusal, so that closing does not destroy the reply
    /// before the client has read it.
    void drain();
    void close();
    /// Takes what the body has grown to from the budget; false when it does not fit.
    bool reserveBody();
    void releaseBody();
    void releaseReply();

    HttpListener& m_Listener;
    /// The client's address, which its share of the server is counted by.
    const std::string m_Address;
    beast::tcp_stream m_Stream;
    beast::flat_buffer m_Buffer;
    std::optional<http::request_parser<GrowingBody>> m_Parser;
    HttpRequest m_Request;
    unsigned m_Version = 11;
    bool m_KeepsOpen = false;
    std::size_t m_ReservedBody = 0;
    std::size_t m_ReservedReply = 0;
    http::response<http::empty_body> m_Continue;
    http::response<http::string_body> m_Response;
    /// From the hand-over of a whole request until its reply is written.
    bool m_IsAnswering = false;
    bool m_IsStopping = false;
};

}  // namespace driftkin::server
