/*
 * Reads the calls out of each batch bound for the transactions path and keeps their names for
 * counting, then hands the request on unchanged to the next transport.
 */
#include "support/game/CallCounter.h"

#include <algorithm>

#include "platform/codec/Amf3.h"
#include "platform/io/NetworkTransport.h"
#include "wire/FastBase64.h"
#include "wire/Protocol.h"

namespace driftkin::test {

CallCounter::CallCounter(std::unique_ptr<HttpTransport> next)
    : m_Next(next ? std::move(next) : std::make_unique<NetworkTransport>()) {}

std::unique_ptr<HttpTransfer> CallCounter::start(const HttpRequest& request) {
    if (request.url.ends_with(protocol::kTransactionsPath)) note(request);
    return m_Next->start(request);
}

long CallCounter::count(const std::string& name) const {
    return std::ranges::count(m_Names, name);
}

void CallCounter::note(const HttpRequest& request) {
    const auto field =
        std::ranges::find(request.form, std::string(protocol::kFieldBatch), &FormFields::value_type::first);
    if (field == request.form.end()) return;
    const Value calls = amf3::decode(FastBase64::decode(field->second), {.typedAsMaps = true});
    // One name is kept for each call, so a batch that holds the same call twice adds two to its
    // count.
    for (const Value& call : calls.list()) m_Names.push_back(call[0].asText());
    if (beforeEachBatch) beforeEachBatch(calls);
}

}  // namespace driftkin::test
