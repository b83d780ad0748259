/*
 * Chooses by the end of the URL what happens to a request: log-in and resume requests take the
 * next of sessionFaults, batches of transactions the next of faults, and the rest go straight to
 * the network. Where the server is to do its work and the answer is lost, the request is first
 * posted through forward, which waits, and the game then gets a made-up answer or none. Refusals
 * rewrite the batch and its check value, and delays wrap the request in a transfer that watches
 * the virtual clock.
 */
#include "support/game/FaultyTransport.h"

#include <httplib.h>

#include <algorithm>

#include "platform/codec/Amf3.h"
#include "platform/core/Clock.h"
#include "support/game/OnlineTest.h"
#include "wire/Crc.h"
#include "wire/FastBase64.h"
#include "wire/Protocol.h"

namespace driftkin::test {
namespace {

// A transfer that never touches the network: it gives this response to whatever was asked, or no
// answer when there is no value.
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
            // The clock is read just when the transfer is polled, so the request leaves with the
            // first poll at or after its due time.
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

bool holds(const Value& value, const std::string& text) {
    // The whole text has to match, not a part of it, and the keys of maps are not searched.
    if (value.isText()) return value.asText() == text;
    if (value.isList()) return std::ranges::any_of(value.list(), [&](const Value& each) { return holds(each, text); });
    if (value.isMap()) {
        return std::ranges::any_of(value.map(), [&](const auto& entry) { return holds(entry.second, text); });
    }
    return false;
}

// The request must carry the field, since the search result is used without a check. The reference
// lets a caller write the field in place, which is why callers work on copies.
std::string& formField(HttpRequest& request, const char* name) {
    return std::ranges::find(request.form, std::string(name), &FormFields::value_type::first)->second;
}

/// The batch with the calls of that name emptied of their parameters, and a check value that fits it; nothing when
/// it holds no such call.
std::optional<HttpRequest> withRefusedCalls(const HttpRequest& request, const std::string& name) {
    HttpRequest spoiled = request;
    Value batch = amf3::decode(FastBase64::decode(formField(spoiled, protocol::kFieldBatch)), {.typedAsMaps = true});
    bool found = false;
    for (Value& call : batch.editList()) {
        if (call[0].asText() != name) continue;
        call.editList()[1] = ValueList{};
        found = true;
    }
    if (!found) return std::nullopt;
    const Bytes encoded = amf3::encode(batch);
    // The check value is reckoned over the batch as it decodes from the very bytes sent, after the
    // session id and the timestamp; batch and check value then have to be replaced together.
    const Value asRead = amf3::decode(encoded, {.typedAsMaps = true});
    const Bytes covered = amf3::encode(
        listOf(formField(spoiled, protocol::kFieldSessionId), formField(spoiled, protocol::kFieldTimestamp), asRead));
    formField(spoiled, protocol::kFieldBatch) = FastBase64::encode(encoded);
    formField(spoiled, protocol::kFieldCheckValue) = std::to_string(Crc::crcFromByteArray(covered));
    return spoiled;
}

/// Whether an upload of the batch carries the calls of rewards, which follow its records.
bool carriesAReward(HttpRequest request) {
    const Value batch =
        amf3::decode(FastBase64::decode(formField(request, protocol::kFieldBatch)), {.typedAsMaps = true});
    return std::ranges::any_of(batch.list(), [](const Value& call) {
        // An upload counts when its parameter at index 3 is a list with something in it; one with
        // just three parameters, or with an empty list there, carries no reward.
        return call[0].asText() == "io2Save" && call[1].size() > 3 && call[1][3].isList() && call[1][3].size() > 0;
    });
}

/// Whether the batch's calls hold the text, as a name or in their parameters.
bool batchHolds(HttpRequest request, const std::string& text) {
    return holds(amf3::decode(FastBase64::decode(formField(request, protocol::kFieldBatch)), {.typedAsMaps = true}),
                 text);
}

}  // namespace

std::unique_ptr<HttpTransfer> FaultyTransport::start(const HttpRequest& request) {
    if (beforeThatBatch && request.url.ends_with(protocol::kTransactionsPath) && batchHolds(request, beforeBatchWith)) {
        // The hook is cleared before it runs, so that a batch started from inside it cannot set it
        // off again.
        std::exchange(beforeThatBatch, nullptr)();
    }
    if (request.url.ends_with(protocol::kPlayerInfoPath) && !sessionFaults.empty()) {
        const Fault fault = sessionFaults.front();
        sessionFaults.pop_front();
        switch (fault) {
            case kDropRequest: return answer(request, HttpResponse{.error = "connection refused"});
            case kDropReply: forward(request); return answer(request, HttpResponse{.error = "connection reset"});
            case kGarbage: forward(request); return answer(request, HttpResponse{.status = 200, .body = {'?', '!'}});
            case kNoReply: forward(request); return answer(request, std::nullopt);
            case kDelay: return std::make_unique<DelayedTransfer>(m_Network, request, Clock::millis() + delayMillis);
            case kRepeat: forward(request); return m_Network->start(request);
            default: return m_Network->start(request);
        }
    }
    if (faults.empty() || !request.url.ends_with(protocol::kTransactionsPath)) return m_Network->start(request);
    if (!beginWith.empty() && !m_Begun) {
        if (!batchHolds(request, beginWith)) return m_Network->start(request);
        m_Begun = true;
    }
    // The batch's own fault is overwritten and so used up: kDelay then kPass, with rewardsFault
    // kNoReply, becomes kNoReply then kPass. With faults empty the check above has already
    // returned, so a reward's fault needs an entry to replace.
    if (rewardsFault != kPass && carriesAReward(request)) faults.front() = std::exchange(rewardsFault, kPass);
    if (faults.front() == kRefuseCall || faults.front() == kRefuseCallLate) {
        // The fault is only looked at so far, and popped once a batch with the call turns up.
        const std::optional<HttpRequest> spoiled = withRefusedCalls(request, refusedCall);
        if (!spoiled) return m_Network->start(request);
        const bool late = faults.front() == kRefuseCallLate;
        faults.pop_front();
        // The fixed kDelayMillis counts here, so changing delayMillis does not move a late
        // refusal.
        if (late) return std::make_unique<DelayedTransfer>(m_Network, *spoiled, Clock::millis() + kDelayMillis);
        return m_Network->start(*spoiled);
    }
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
        case kDelay: return std::make_unique<DelayedTransfer>(m_Network, request, Clock::millis() + delayMillis);
        case kRepeat: forward(request); return m_Network->start(request);
        case kPass: return m_Network->start(request);
        case kRefuseCall:
        case kRefuseCallLate: break;
    }
    throw std::logic_error("no such fault");
}

void FaultyTransport::forward(const HttpRequest& request) const {
    httplib::Headers headers(request.headers.begin(), request.headers.end());
    const char* path =
        request.url.ends_with(protocol::kPlayerInfoPath) ? protocol::kPlayerInfoPath : protocol::kTransactionsPath;
    const auto result = OnlineTest::clientOfTheServer(m_Port)->Post("/" + std::string(path), headers, request.body(),
                                                                    "application/x-www-form-urlencoded");
    // Faults that lose an answer rest on the server having run the request, so anything but a 200
    // throws instead of passing for the fault.
    if (!result || result->status != 200) throw std::runtime_error("the server did not take the request");
    if (afterServerRan && path == protocol::kTransactionsPath) afterServerRan();
}

}  // namespace driftkin::test
