#pragma once

#include "platform/io/HttpTransport.h"
#include "platform/io/IoEvents.h"

namespace driftkin {

/// Makes one HTTP request at a time and keeps itself alive until it ends. Between frames it sends `ProgressEvent`s, an
/// `HttpStatusEvent`, and then "complete", or an `IoErrorEvent` for a failure or a status of 400 and above.
class HttpLoader : public EventDispatcher {
public:
    static constexpr char kEventComplete[] = "complete";

    /// Abandons an earlier request and drops its data.
    void load(const HttpRequest& request);
    /// Cancels the request, if one is under way; no event follows. The data stays.
    void close();

    const HttpRequest& request() const { return m_Request; }
    bool isLoading() const { return m_Transfer != nullptr; }
    /// True from the server's first answer until the request ends.
    bool connected() const { return isLoading() && m_Response.status != 0; }
    int status() const { return m_Response.status; }

    int bytesAvailable() const { return static_cast<int>(m_Response.body.size()); }
    const Bytes& data() const { return m_Response.body; }
    Bytes takeData() { return std::exchange(m_Response.body, {}); }
    std::string text() const { return {m_Response.body.begin(), m_Response.body.end()}; }

private:
    class Pump;

    void poll();
    bool hasBeenIdleTooLong();
    void finish();

    HttpRequest m_Request;
    HttpResponse m_Response;
    std::shared_ptr<HttpTransfer> m_Transfer;
    /// Changes whenever a request is closed, which a listener may do in the middle of a poll.
    int m_Ticket = 0;
    std::int64_t m_Activity = 0;
    std::int64_t m_LastActivityTime = 0;
};

}  // namespace driftkin
