#include "server/front/Listener.h"

#include <sys/resource.h>

#include "platform/core/Log.h"
#include "server/ServerOptions.h"

namespace driftkin::server {
namespace {

/// Reading and writing is little work beside answering, which the workers do.
constexpr int kIoThreads = 1;
/// The server's answers take its one lock, so more workers would only wait; a few let files and pages be served
/// while a long batch runs.
constexpr int kWorkers = 4;
/// Files that the process needs besides its connections: the database, the packed content, the log.
constexpr rlim_t kOtherFiles = 256;
/// After the process runs out of files, accepting is tried again this much later rather than at once.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
/// How long a stop waits for the replies under way to leave.
constexpr auto kStopGrace = std::chrono::seconds(2);

/// As many connections as the process may open files for, raising its own limit where the system allows it.
std::size_t connectionsThatFit(std::size_t wanted) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
    const rlim_t needed = static_cast<rlim_t>(wanted) + kOtherFiles;
    if (files.rlim_cur < needed && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = std::min(needed, files.rlim_max);
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= needed) return wanted;
    const std::size_t fit = files.rlim_cur > 2 * kOtherFiles ? files.rlim_cur - kOtherFiles : files.rlim_cur / 2;
    Log::line(fmt::format("Server: at most {} connections at once, as the process may open only {} files", fit,
                          files.rlim_cur));
    return fit;
}

bool isOutOfResources(const ErrorCode& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory || error == boost::system::errc::too_many_files_open_in_system;
}

/// The address that a client's share is counted by: an IPv4 address that comes as IPv6 is its IPv4 self.
std::string addressOf(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

/// Says so to a client whose address holds its share of the connections, and closes, without spending more on it.
void refuseAtOnce(tcp::socket& socket) {
    static constexpr std::string_view kRefusal =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 37\r\n"
        "Connection: close\r\n\r\ntoo many connections from one address";
    ErrorCode ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(kRefusal), ignored);
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

}  // namespace

std::string HttpRequest::header(std::string_view name) const {
    const auto isNamed = [&](const auto& field) { return beast::iequals(field.first, name); };
    const auto found = std::ranges::find_if(headers, isNamed);
    return found == headers.end() ? std::string() : found->second;
}

HttpFront::HttpFront(HttpLimits limits, HttpRoutes routes)
    : m_Listener(std::make_unique<HttpListener>(limits, std::move(routes))) {}

HttpFront::~HttpFront() = default;

int HttpFront::listen(const std::string& host, int port) {
    return m_Listener->listen(host, port);
}

HttpListener::HttpListener(HttpLimits limits, HttpRoutes routes)
    : m_Limits(limits), m_Routes(std::move(routes)), m_Workers(kWorkers) {
    m_Limits.maxConnections = connectionsThatFit(m_Limits.maxConnections);
    const auto shareOf = [&](std::size_t whole) { return whole / 100 * m_Limits.addressShare; };
    m_ConnectionsPerAddress = std::max<std::size_t>(1, m_Limits.maxConnections * m_Limits.addressShare / 100);
    m_BodyBytesPerAddress = std::max(m_Limits.maxBodySize, shareOf(m_Limits.bodyBudget));
    m_ReplyBytesPerAddress = shareOf(m_Limits.replyBudget);
    m_RequestsPerAddress = std::max<std::size_t>(1, kWorkers * m_Limits.addressShare / 100);
}

HttpListener::~HttpListener() {
    stop();
}

int HttpListener::listen(const std::string& host, int port) {
    bind(host, port);
    for (int index = 0; index < kIoThreads; ++index) m_IoThreads.emplace_back([this] { m_Io.run(); });
    asio::post(m_AcceptStrand, [this] { accept(); });
    return m_Acceptor.local_endpoint().port();
}

void HttpListener::bind(const std::string& host, int port) {
    try {
        tcp::resolver resolver(m_Io);
        const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive);
        const tcp::endpoint endpoint = found.begin()->endpoint();
        m_Acceptor.open(endpoint.protocol());
        // Lets the port be taken again at once after a stop, but never while another server listens on it.
        m_Acceptor.set_option(tcp::acceptor::reuse_address(true));
        m_Acceptor.bind(endpoint);
        m_Acceptor.listen(asio::socket_base::max_listen_connections);
    } catch (const boost::system::system_error&) {
        throw StartError(fmt::format("Cannot listen on {}, port {}.", host, port));
    }
}

void HttpListener::accept() {
    m_Acceptor.async_accept(asio::make_strand(m_Io),
                            [this](ErrorCode error, tcp::socket socket) { onAccepted(error, std::move(socket)); });
}

void HttpListener::onAccepted(ErrorCode error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !m_Acceptor.is_open()) return;
    if (isOutOfResources(error)) {
        m_RetryTimer.expires_after(kAcceptRetry);
        m_RetryTimer.async_wait([this](ErrorCode waited) {
            if (!waited) accept();
        });
        return;
    }
    bool hasRoom = true;
    // Otherwise the connection already ended on the client's side, and the next one is taken.
    if (!error && !admit(socket, hasRoom)) return;
    if (hasRoom) accept();
}

bool HttpListener::admit(tcp::socket& socket, bool& hasRoom) {
    ErrorCode gone;
    const tcp::endpoint peer = socket.remote_endpoint(gone);
    if (gone) return true;
    const std::string address = addressOf(peer.address());
    std::shared_ptr<Connection> connection;
    {
        const std::scoped_lock hold(m_Lock);
        if (m_IsStopping) return false;
        Holding& holding = m_ByAddress[address];
        if (holding.connections < m_ConnectionsPerAddress) {
            ++holding.connections;
            connection = std::make_shared<Connection>(std::move(socket), address, *this);
            m_Open.emplace(connection.get(), connection);
        } else {
            tidy(address);
        }
        hasRoom = m_Open.size() < m_Limits.maxConnections;
        m_IsFull = !hasRoom;
    }
    if (connection) {
        connection->start();
    } else {
        refuseAtOnce(socket);
    }
    return true;
}

void HttpListener::forget(Connection* connection, const std::string& address) {
    const std::scoped_lock hold(m_Lock);
    m_Open.erase(connection);
    if (const auto found = m_ByAddress.find(address); found != m_ByAddress.end()) {
        --found->second.connections;
        tidy(address);
    }
    m_Changed.notify_all();
    if (m_IsFull && !m_IsStopping && m_Open.size() < m_Limits.maxConnections) {
        m_IsFull = false;
        asio::post(m_AcceptStrand, [this] { accept(); });
    }
}

void HttpListener::tidy(const std::string& address) {
    const auto found = m_ByAddress.find(address);
    if (found == m_ByAddress.end()) return;
    const Holding& holding = found->second;
    if (holding.connections == 0 && holding.bodyBytes == 0 && holding.replyBytes == 0 && holding.answered == 0 &&
        holding.waiting.empty()) {
        m_ByAddress.erase(found);
    }
}

HttpListener::Begun HttpListener::beginRequest(const std::shared_ptr<Connection>& connection,
                                               const std::string& address) {
    const std::scoped_lock hold(m_Lock);
    if (m_IsStopping) return Begun::never;
    Holding& holding = m_ByAddress[address];
    if (holding.answered >= m_RequestsPerAddress) {
        holding.waiting.push_back(connection);
        return Begun::later;
    }
    ++holding.answered;
    ++m_RequestsUnderWay;
    return Begun::now;
}

void HttpListener::endRequest(const std::string& address) {
    std::shared_ptr<Connection> next;
    {
        const std::scoped_lock hold(m_Lock);
        --m_RequestsUnderWay;
        --m_ByAddress[address].answered;
        next = nextWaiting(address);
        m_Changed.notify_all();
    }
    if (next) next->resume();
}

void HttpListener::passTurn(const std::string& address) {
    std::shared_ptr<Connection> next;
    {
        const std::scoped_lock hold(m_Lock);
        next = nextWaiting(address);
    }
    if (next) next->resume();
}

std::shared_ptr<Connection> HttpListener::nextWaiting(const std::string& address) {
    const auto found = m_ByAddress.find(address);
    if (found == m_ByAddress.end()) return nullptr;
    Holding& holding = found->second;
    std::shared_ptr<Connection> next;
    // Only as many try as there are turns free: waking every one that waits at each turn would cost the front as
    // much as all the address's connections at every request of theirs.
    if (!m_IsStopping && holding.answered < m_RequestsPerAddress && !holding.waiting.empty()) {
        next = std::move(holding.waiting.front());
        holding.waiting.pop_front();
    }
    tidy(address);
    return next;
}

bool HttpListener::reserveBody(const std::string& address, std::size_t size) {
    const std::scoped_lock hold(m_Lock);
    Holding& holding = m_ByAddress[address];
    if (m_BodyBytes + size > m_Limits.bodyBudget || holding.bodyBytes + size > m_BodyBytesPerAddress) {
        tidy(address);
        return false;
    }
    m_BodyBytes += size;
    holding.bodyBytes += size;
    return true;
}

void HttpListener::releaseBody(const std::string& address, std::size_t size) {
    const std::scoped_lock hold(m_Lock);
    m_BodyBytes -= size;
    m_ByAddress[address].bodyBytes -= size;
    tidy(address);
}

bool HttpListener::reserveReply(const std::string& address, std::size_t size) {
    const std::scoped_lock hold(m_Lock);
    Holding& holding = m_ByAddress[address];
    if (m_ReplyBytes + size > m_Limits.replyBudget || holding.replyBytes + size > m_ReplyBytesPerAddress) {
        tidy(address);
        return false;
    }
    m_ReplyBytes += size;
    holding.replyBytes += size;
    return true;
}

void HttpListener::releaseReply(const std::string& address, std::size_t size) {
    const std::scoped_lock hold(m_Lock);
    m_ReplyBytes -= size;
    m_ByAddress[address].replyBytes -= size;
    tidy(address);
}

bool HttpListener::holdsItsReplies(const std::string& address) {
    const std::scoped_lock hold(m_Lock);
    const auto found = m_ByAddress.find(address);
    return m_ReplyBytes >= m_Limits.replyBudget ||
           (found != m_ByAddress.end() && 2 * found->second.replyBytes >= m_ReplyBytesPerAddress);
}

void HttpListener::stop() {
    std::vector<std::shared_ptr<Connection>> open;
    {
        const std::scoped_lock hold(m_Lock);
        m_IsStopping = true;
        for (const auto& [address, connection] : m_Open) {
            if (auto living = connection.lock()) open.push_back(std::move(living));
        }
        // Those that wait for their turn are closed with the others.
        for (auto& [address, holding] : m_ByAddress) holding.waiting.clear();
    }
    asio::post(m_AcceptStrand, [this] {
        ErrorCode ignored;
        m_Acceptor.close(ignored);
        m_RetryTimer.cancel();
    });
    for (const auto& connection : open) connection->stop();
    open.clear();
    {
        std::unique_lock hold(m_Lock);
        m_Changed.wait(hold, [&] { return m_RequestsUnderWay == 0; });
        // A client that does not read its reply is not waited for long.
        m_Changed.wait_for(hold, kStopGrace, [&] { return m_Open.empty(); });
    }
    m_Io.stop();
    for (std::thread& thread : m_IoThreads) thread.join();
    m_Workers.join();
}

}  // namespace driftkin::server
