/*
 * Keeps three trackers, each created on the first call of its `shared` and then shared by the
 * whole program. Calls only set or append to members; the keys and tokens passed to the `start`
 * methods are dropped. Only `reportAttribution` reaches back out, by posting to the run loop.
 */
#include "platform/services/Trackers.h"

#include "platform/core/RunLoop.h"

namespace driftkin {

AnalyticsTracker& AnalyticsTracker::shared() {
    static AnalyticsTracker tracker;
    return tracker;
}

void AnalyticsTracker::start(const std::string& /*secretKey*/, const std::string& /*gameKey*/,
                             const std::string& build) {
    m_Started = true;
    m_Build = build;
}

void AnalyticsTracker::addBusinessEvent(const std::string& eventId, std::uint32_t amount, const std::string& currency) {
    m_BusinessEvents.push_back({eventId, amount, currency});
}

AttributionTracker& AttributionTracker::shared() {
    static AttributionTracker tracker;
    return tracker;
}

void AttributionTracker::start(const std::string& /*appToken*/, const Options& options) {
    m_Options = options;
}

void AttributionTracker::trackEvent(const std::string& eventToken) {
    m_Events.push_back(eventToken);
}

void AttributionTracker::trackRevenue(double cents) {
    m_Revenues.push_back(cents);
}

void AttributionTracker::setAttributionCallback(Callback<void(const AttributionData&)> callback) {
    m_Callback = std::move(callback);
}

void AttributionTracker::reportAttribution(const AttributionData& data) {
    // Callback and data are copied into the closure, so a callback set later does not affect a
    // report already posted. With no callback set, the report is dropped.
    if (m_Callback) RunLoop::post([callback = m_Callback, data] { callback(data); });
}

AdNetwork& AdNetwork::shared() {
    static AdNetwork network;
    return network;
}

void AdNetwork::start(const std::string& /*appId*/, const std::string& /*appSignature*/) {
    m_Started = true;
}

}  // namespace driftkin
