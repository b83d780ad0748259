#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Form.h"

namespace driftkin {

struct HttpRequest {
    static constexpr int kDefaultIdleTimeoutMs = 30000;

    std::string url;
    std::string method = "GET";
    /// The query of a GET; the form-encoded body of anything else.
    FormFields form;
    /// The longest silence that is borne; 0 stands for the default.
    int idleTimeoutMs = 0;
    /// False asks caches along the way for a fresh copy.
    bool useCache = true;
    /// Further headers, by name and value.
    std::vector<std::pair<std::string, std::string>> headers;

    /// The address with the query of a GET added.
    std::string fullUrl() const;
    std::string body() const;
};

/// As much of a response as has arrived.
struct HttpResponse {
    /// 0 until the server has answered.
    int status = 0;
    std::vector<std::uint8_t> body;
    /// The announced size of the body; 0 when unknown.
    std::int64_t expectedSize = 0;
    /// Why the transfer broke off; empty if it has not.
    std::string error;
};

/// One request under way. Destroying it cancels the request.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    /// Adds what has arrived to the response, without waiting. True once nothing more will come. What travels over
    /// the network arrives as `HttpTransport::moveTransfersAlong` takes it in.
    virtual bool poll(HttpResponse& response) = 0;
    /// Whether waiting in real time can bring more.
    virtual bool busy() const = 0;
    /// Counts as activity against the idle time-out.
    virtual std::int64_t bytesSent() const { return 0; }
};

/// What carries requests: the network, unless it has been replaced.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    virtual std::unique_ptr<HttpTransfer> start(const HttpRequest& request) = 0;

    static HttpTransport& current();
    /// Null brings the network back. Transfers under way go on.
    static void replace(std::unique_ptr<HttpTransport> transport);
    /// Sends and takes in what it can for every network transfer under way, whichever transport started it, once for
    /// all of them.
    static void moveTransfersAlong();
};

/// Has a function in this process answer each request, on the turn after it was made.
class DirectTransport : public HttpTransport {
public:
    /// Giving nothing leaves the request unanswered for good.
    using Handler = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    explicit DirectTransport(Handler handler) : m_Handler(std::make_shared<Handler>(std::move(handler))) {}

    std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override;

private:
    /// Shared with the transfers, which may outlive the transport.
    std::shared_ptr<Handler> m_Handler;
};

}  // namespace driftkin
