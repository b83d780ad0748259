#include "platform/io/HttpLoader.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace driftkin {
namespace {

constexpr int kFirstErrorStatus = 400;

}  // namespace

/// Holds the loaders whose requests are under way, and polls them in the order in which they started.
class HttpLoader::Pump : public RunLoop::Source {
public:
    /// Never destroyed, like the loop that polls it.
    static Pump& shared() {
        static auto* pump = new Pump;
        return *pump;
    }

    /// The network is moved along once for all loaders; each then takes what came for it.
    void poll() override {
        if (loaders.empty()) return;
        HttpTransport::moveTransfersAlong();
        for (const Ref<HttpLoader>& loader : std::vector(loaders)) RunLoop::guard([&] { loader->poll(); });
    }

    bool busy() const override {
        return std::ranges::any_of(loaders, [](const Ref<HttpLoader>& loader) { return loader->m_Transfer->busy(); });
    }

    std::vector<Ref<HttpLoader>> loaders;

private:
    Pump() { RunLoop::addSource(*this); }
};

void HttpLoader::load(const HttpRequest& request) {
    close();
    m_Request = request;
    m_Response = {};
    m_Activity = 0;
    m_LastActivityTime = Clock::millis();
    m_Transfer = HttpTransport::current().start(m_Request);
    Pump::shared().loaders.emplace_back(this);
}

void HttpLoader::close() {
    ++m_Ticket;
    m_Transfer.reset();
    std::erase(Pump::shared().loaders, this);
}

void HttpLoader::poll() {
    if (!isLoading()) return;
    const int ticket = m_Ticket;
    const std::size_t sizeBefore = m_Response.body.size();
    // A copy, since whoever answers in this process may close the request.
    bool hasEnded = std::shared_ptr(m_Transfer)->poll(m_Response);
    if (ticket != m_Ticket) return;
    if (!hasEnded && hasBeenIdleTooLong()) {
        m_Response.error = "timed out";
        hasEnded = true;
    }
    if (m_Response.body.size() > sizeBefore) dispatchEvent(ProgressEvent(bytesAvailable(), m_Response.expectedSize));
    if (hasEnded && ticket == m_Ticket) finish();
}

bool HttpLoader::hasBeenIdleTooLong() {
    const std::int64_t activity = m_Transfer->bytesSent() + m_Response.status + bytesAvailable();
    if (std::exchange(m_Activity, activity) != activity) m_LastActivityTime = Clock::millis();
    const int limit = m_Request.idleTimeoutMs > 0 ? m_Request.idleTimeoutMs : HttpRequest::kDefaultIdleTimeoutMs;
    return Clock::millis() - m_LastActivityTime >= limit;
}

void HttpLoader::finish() {
    close();
    const int ticket = m_Ticket;
    dispatchEvent(HttpStatusEvent(status()));
    if (ticket != m_Ticket) return;

    if (m_Response.error.empty() && status() != 0 && status() < kFirstErrorStatus) {
        dispatchEventWith(kEventComplete);
        return;
    }
    // The text ends up in logs, so it leaves out the query, which may hold a session key.
    const std::string address = m_Request.url.substr(0, m_Request.url.find('?'));
    const std::string reason = m_Response.error.empty() ? fmt::format("HTTP status {}", status()) : m_Response.error;
    dispatchEvent(IoErrorEvent(fmt::format("Cannot load {}: {}", address, reason)));
}

}  // namespace driftkin
