#include "server/front/Listener.h"

namespace driftkin::server {
namespace {

/// The request line and the headers together; a real client's are a few hundred bytes.
constexpr std::uint32_t kHeaderLimit = 16 << 10;
/// How long the client has, after a refusal, to stop sending and read it.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr std::size_t kDrainChunk = 16 << 10;
constexpr char kTextType[] = "text/plain; charset=utf-8";

int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

/// The path of a request target without its query, each %XX replaced by its byte; a "+" stays as it is.
std::string pathOf(std::string_view target) {
    target = target.substr(0, target.find('?'));
    std::string path;
    path.reserve(target.size());
    for (std::size_t at = 0; at < target.size(); ++at) {
        const int high = target[at] == '%' && at + 2 < target.size() ? hexDigit(target[at + 1]) : -1;
        const int low = high >= 0 ? hexDigit(target[at + 2]) : -1;
        if (low < 0) {
            path += target[at];
            continue;
        }
        path += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return path;
}

HttpRequest headOf(const RequestMessage& message) {
    HttpRequest request{std::string(message.method_string()), pathOf(message.target()), {}, {}};
    for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
    return request;
}

bool expectsContinue(const RequestMessage& message) {
    return beast::iequals(message[http::field::expect], "100-continue");
}

/// A request that breaks the protocol, as against a client that left or took too long, to which nothing is said.
bool isMalformed(const ErrorCode& error) {
    const bool isParsing = error.category() == http::make_error_code(http::error::bad_target).category();
    return isParsing && error != http::error::end_of_stream && error != http::error::partial_message;
}

}  // namespace

Connection::Connection(tcp::socket socket, std::string address, HttpListener& listener)
    : m_Listener(listener), m_Address(std::move(address)), m_Stream(std::move(socket)) {
    ErrorCode ignored;
    m_Stream.socket().set_option(tcp::no_delay(true), ignored);
}

Connection::~Connection() {
    releaseBody();
    releaseReply();
    m_Listener.forget(this, m_Address);
}

void Connection::start() {
    asio::dispatch(m_Stream.get_executor(), [self = shared_from_this()] { self->readHead(); });
}

void Connection::resume() {
    asio::post(m_Stream.get_executor(), [self = shared_from_this()] { self->answer(); });
}

void Connection::stop() {
    asio::post(m_Stream.get_executor(), [self = shared_from_this()] {
        self->m_IsStopping = true;
        if (!self->m_IsAnswering) self->close();
    });
}

void Connection::readHead() {
    m_Parser.emplace();
    m_Parser->header_limit(kHeaderLimit);
    m_Parser->body_limit(m_Listener.limits().maxBodySize);
    // One deadline for the whole request: bytes that trickle in do not extend it.
    m_Stream.expires_after(m_Listener.limits().requestTime);
    http::async_read_header(m_Stream, m_Buffer, *m_Parser,
                            [self = shared_from_this()](ErrorCode error, std::size_t) { self->onHead(error); });
}

void Connection::onHead(ErrorCode error) {
    if (error == http::error::header_limit) return refuse(http::status::request_header_fields_too_large, "too long");
    if (error == http::error::body_limit) return refuse(http::status::payload_too_large, "the request is too large");
    if (isMalformed(error)) return refuse(http::status::bad_request, "malformed request");
    if (error) return close();

    const auto& message = m_Parser->get();
    m_Request = headOf(message);
    m_Version = message.version();
    m_KeepsOpen = message.keep_alive();
    if (!m_Listener.routes().isServed(m_Request)) return refuse(http::status::not_found, "not found");
    // The body's bytes are taken from the budget as they come, so that one announced but never sent holds nothing.
    if (!reserveBody()) return refuse(http::status::service_unavailable, "the server is busy");

    if (!expectsContinue(message) || m_Parser->is_done()) return readBody();
    m_Continue = {http::status::continue_, m_Version};
    http::async_write(m_Stream, m_Continue, [self = shared_from_this()](ErrorCode written, std::size_t) {
        if (written) return self->close();
        self->readBody();
    });
}

void Connection::readBody() {
    if (m_Parser->is_done()) return answer();
    http::async_read_some(m_Stream, m_Buffer, *m_Parser,
                          [self = shared_from_this()](ErrorCode error, std::size_t) { self->onBody(error); });
}

void Connection::onBody(ErrorCode error) {
    if (error == http::error::body_limit) return refuse(http::status::payload_too_large, "the request is too large");
    if (isMalformed(error)) return refuse(http::status::bad_request, "malformed request");
    if (error) return close();
    if (!reserveBody()) return refuse(http::status::service_unavailable, "the server is busy");
    readBody();
}

void Connection::answer() {
    // A client whose replies wait unread gets no more of them until it takes those.
    // A request that does not begin hands the address's turn on to the next one that waits for it.
    if (m_Listener.holdsItsReplies(m_Address)) {
        m_Listener.passTurn(m_Address);
        return refuse(http::status::service_unavailable, "the server is busy");
    }
    if (m_IsStopping) {
        m_Listener.passTurn(m_Address);
        return close();
    }
    switch (m_Listener.beginRequest(shared_from_this(), m_Address)) {
        case HttpListener::Begun::never: return close();
        case HttpListener::Begun::later: return;
        case HttpListener::Begun::now: break;
    }
    m_Request.body = std::move(m_Parser->get().body());
    m_Parser.reset();
    m_IsAnswering = true;
    asio::post(m_Listener.workers(), [self = shared_from_this()] {
        HttpReply answered;
        try {
            answered = self->m_Listener.routes().answer(self->m_Request);
        } catch (const std::exception&) {
            answered = {static_cast<int>(http::status::internal_server_error), kTextType, "internal error"};
        }
        self->m_Request.body = {};
        self->releaseBody();
        // Counted before the address's next request is let in, which is not answered while its replies wait unread.
        const bool isHead = self->m_Request.method == "HEAD";
        const bool fits = isHead || self->m_Listener.reserveReply(self->m_Address, answered.body.size());
        self->m_ReservedReply = fits && !isHead ? answered.body.size() : 0;
        asio::post(self->m_Stream.get_executor(),
                   [self, answered = std::move(answered), fits]() mutable { self->reply(std::move(answered), fits); });
        self->m_Listener.endRequest(self->m_Address);
    });
}

void Connection::reply(HttpReply reply, bool fits) {
    // What the reply holds until its client has taken it is counted against the budget for replies.
    if (!fits) return refuse(http::status::service_unavailable, "the server is busy");
    const bool isHead = m_Request.method == "HEAD";
    const bool keepsOpen = m_KeepsOpen && !m_IsStopping;
    m_Response = {static_cast<http::status>(reply.status), m_Version};
    m_Response.set(http::field::content_type, reply.contentType);
    m_Response.keep_alive(keepsOpen);
    if (isHead) {
        m_Response.content_length(reply.body.size());
    } else {
        m_Response.body() = std::move(reply.body);
        m_Response.prepare_payload();
    }
    m_Stream.expires_after(m_Listener.limits().requestTime);
    http::async_write(m_Stream, m_Response, [self = shared_from_this(), keepsOpen](ErrorCode error, std::size_t) {
        self->onWritten(error, keepsOpen);
    });
}

void Connection::onWritten(ErrorCode error, bool keepsOpen) {
    m_IsAnswering = false;
    m_Response = {};
    releaseReply();
    m_Request = {};
    if (error || !keepsOpen || m_IsStopping) return close();
    // An idle connection keeps no more than it must.
    if (m_Buffer.size() == 0) m_Buffer.shrink_to_fit();
    readHead();
}

void Connection::refuse(http::status status, const std::string& refusal) {
    releaseBody();
    m_Response = {status, m_Version};
    m_Response.set(http::field::content_type, kTextType);
    m_Response.keep_alive(false);
    m_Response.body() = refusal;
    m_Response.prepare_payload();
    m_Stream.expires_after(m_Listener.limits().requestTime);
    http::async_write(m_Stream, m_Response, [self = shared_from_this()](ErrorCode error, std::size_t) {
        if (error) return self->close();
        ErrorCode ignored;
        self->m_Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        self->m_Stream.expires_after(kDrainTime);
        self->m_Buffer.clear();
        self->drain();
    });
}

void Connection::drain() {
    m_Stream.async_read_some(m_Buffer.prepare(kDrainChunk), [self = shared_from_this()](ErrorCode error, std::size_t) {
        if (error) return self->close();
        self->m_Buffer.clear();
        self->drain();
    });
}

void Connection::close() {
    ErrorCode ignored;
    m_Stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    m_Stream.close();
}

bool Connection::reserveBody() {
    const std::size_t size = m_Parser->get().body().capacity();
    if (size <= m_ReservedBody) return true;
    if (!m_Listener.reserveBody(m_Address, size - m_ReservedBody)) return false;
    m_ReservedBody = size;
    return true;
}

void Connection::releaseBody() {
    if (m_ReservedBody == 0) return;
    m_Listener.releaseBody(m_Address, m_ReservedBody);
    m_ReservedBody = 0;
}

void Connection::releaseReply() {
    if (m_ReservedReply == 0) return;
    m_Listener.releaseReply(m_Address, m_ReservedReply);
    m_ReservedReply = 0;
}

}  // namespace driftkin::server
