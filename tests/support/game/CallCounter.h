#pragma once

#include <functional>

#include "platform/core/Value.h"
#include "platform/io/HttpTransport.h"

namespace driftkin::test {

/// Carries requests on, over the network or through another transport, and notes the names of the calls in every
/// batch that leaves for the server.
class CallCounter : public HttpTransport {
public:
    /// Without a transport of its own, it carries requests over the network.
    explicit CallCounter(std::unique_ptr<HttpTransport> next = nullptr);

    std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override;

    /// How many calls of that name have left so far.
    long count(const std::string& name) const;

    /// When set, runs with the calls of each batch, as the server reads them, just before the batch leaves.
    std::function<void(const Value& calls)> beforeEachBatch;

private:
    void note(const HttpRequest& request);

    std::unique_ptr<HttpTransport> m_Next;
    std::vector<std::string> m_Names;
};

}  // namespace driftkin::test
