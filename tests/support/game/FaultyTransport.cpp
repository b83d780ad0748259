#include "support/game/FaultyTransport.h"

#include <httplib.h>

#include <algorithm>

#include "platform/core/Clock.h"
#include "wire/Protocol.h"

namespace driftkin::test {
namespace {

std::unique_ptr<HttpTransfer> answer(const HttpRequest& request, std::optional<HttpResponse> response) {
    return DirectTransport([response](const HttpRequest&) { return response; }).start(request);
}

/// Holds the request back until the virtual clock reaches its time, then sends it.
class DelayedTransfer : public HttpTransfer {
public:
    DelayedTransfer(std::shared_ptr<NetworkTransport> network, HttpRequest request, std::int64_t due)
        : m_Network(std::move(network)), m_Request(std::move(request)), m_Due(due) {}

    bool poll(HttpResponse& response) override {
        if (!m_Sent) {
            if (Clock::millis() < m_Due) return false;
            m_Sent = m_Network->start(m_Request);
        }
        return m_Sent->poll(response);
    }

    bool busy() const override { return m_Sent && m_Sent->busy(); }

private:
    std::shared_ptr<NetworkTransport> m_Network;
    HttpRequest m_Request;
    std::int64_t m_Due;
    std::unique_ptr<HttpTransfer> m_Sent;
};

}  // namespace

std::unique_ptr<HttpTransfer> FaultyTransport::start(const HttpRequest& request) {
    if (faults.empty() || !request.url.ends_with(protocol::kTransactionsPath)) return m_Network->start(request);
    const Fault fault = faults.front();
    faults.pop_front();
    switch (fault) {
        case kDropRequest: return answer(request, HttpResponse{.error = "connection refused"});
        case kDropReply: forward(request); return answer(request, HttpResponse{.error = "connection reset"});
        case kGarbage: forward(request); return answer(request, HttpResponse{.status = 200, .body = {'?', '!'}});
        case kNoReply: forward(request); return answer(request, std::nullopt);
        case kWrongCheckValue: {
            HttpRequest spoiled = request;
            std::ranges::find(spoiled.form, std::string(protocol::kFieldCheckValue), &FormFields::value_type::first)
                ->second = "12345";
            return m_Network->start(spoiled);
        }
        case kDelay: return std::make_unique<DelayedTransfer>(m_Network, request, Clock::millis() + kDelayMillis);
        case kRepeat: forward(request); return m_Network->start(request);
    }
    throw std::logic_error("no such fault");
}

void FaultyTransport::forward(const HttpRequest& request) const {
    httplib::Client client("127.0.0.1", m_Port);
    httplib::Headers headers(request.headers.begin(), request.headers.end());
    const auto result = client.Post("/" + std::string(protocol::kTransactionsPath), headers, request.body(),
                                    "application/x-www-form-urlencoded");
    if (!result || result->status != 200) throw std::runtime_error("the server did not take the batch");
}

}  // namespace driftkin::test
