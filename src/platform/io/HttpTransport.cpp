#include "platform/io/HttpTransport.h"

#include "platform/io/NetworkTransport.h"

namespace driftkin {
namespace {

std::unique_ptr<HttpTransport> s_Transport;

class DirectTransfer : public HttpTransfer {
public:
    DirectTransfer(DirectTransport::Handler handler, HttpRequest request)
        : m_Handler(std::move(handler)), m_Request(std::move(request)) {}

    bool poll(HttpResponse& response) override {
        if (!m_Handler) return false;
        std::optional<HttpResponse> answer = std::exchange(m_Handler, nullptr)(m_Request);
        if (answer) response = std::move(*answer);
        return answer.has_value();
    }

    bool busy() const override { return m_Handler != nullptr; }

private:
    DirectTransport::Handler m_Handler;
    HttpRequest m_Request;
};

}  // namespace

std::string HttpRequest::fullUrl() const {
    if (method != "GET" || form.empty()) return url;
    return url + (url.find('?') == std::string::npos ? '?' : '&') + encodeForm(form);
}

std::string HttpRequest::body() const {
    return method == "GET" ? "" : encodeForm(form);
}

HttpTransport& HttpTransport::current() {
    if (!s_Transport) s_Transport = std::make_unique<NetworkTransport>();
    return *s_Transport;
}

void HttpTransport::replace(std::unique_ptr<HttpTransport> transport) {
    s_Transport = std::move(transport);
}

void HttpTransport::moveTransfersAlong() {
    NetworkTransport::moveTransfersAlong();
}

std::unique_ptr<HttpTransfer> DirectTransport::start(const HttpRequest& request) {
    return std::make_unique<DirectTransfer>(
        [handler = m_Handler](const HttpRequest& asked) { return (*handler)(asked); }, request);
}

}  // namespace driftkin
