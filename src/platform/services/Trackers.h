/*
 * Records events, revenues and start options in memory and hands them back through const
 * accessors. Recording does not depend on `start` having been called. Entries stay in call order
 * and none is ever removed, and nothing here locks, so calls from several threads need their own
 * guard.
 */
#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The three trackers send nothing anywhere and keep no key: each only remembers, for this run, what it was told.
class AnalyticsTracker {
public:
    struct BusinessEvent {
        std::string eventId;
        std::uint32_t amount = 0;
        std::string currency;

        // Memberwise: two events are equal only if id, amount and currency all match.
        bool operator==(const BusinessEvent&) const = default;
    };

    static AnalyticsTracker& shared();

    void start(const std::string& secretKey, const std::string& gameKey, const std::string& build);
    void addBusinessEvent(const std::string& eventId, std::uint32_t amount, const std::string& currency);

    bool isStarted() const { return m_Started; }
    const std::string& build() const { return m_Build; }
    // A later `addBusinessEvent` can move the elements, so keep no pointers or iterators into the
    // list.
    const std::vector<BusinessEvent>& businessEvents() const { return m_BusinessEvents; }

private:
    bool m_Started = false;
    std::string m_Build;
    std::vector<BusinessEvent> m_BusinessEvents;
};

/// Where an installation came from.
struct AttributionData {
    // Optional, so that a missing value can be told from an empty text.
    std::optional<std::string> network;
    std::optional<std::string> campaign;
    std::optional<std::string> adgroup;
    std::optional<std::string> creative;
};

class AttributionTracker {
public:
    struct Options {
        std::string environment;
        std::string logLevel;
        bool eventBuffering = false;
    };

    static AttributionTracker& shared();

    void start(const std::string& appToken, const Options& options);
    void trackEvent(const std::string& eventToken);
    void trackRevenue(double cents);
    void setAttributionCallback(Callback<void(const AttributionData&)> callback);
    /// Passes the data to the callback between frames. No outside service is there to call this.
    void reportAttribution(const AttributionData& data);

    // The stored options double as the started flag, so `options` is empty exactly as long as this
    // is false.
    bool isStarted() const { return m_Options.has_value(); }
    const std::optional<Options>& options() const { return m_Options; }
    const std::vector<std::string>& events() const { return m_Events; }
    const std::vector<double>& revenues() const { return m_Revenues; }

private:
    std::optional<Options> m_Options;
    std::vector<std::string> m_Events;
    // One entry for each call, not a running sum: 99 and then 199 stay two entries.
    std::vector<double> m_Revenues;
    // A single slot: setting a callback replaces the one before.
    Callback<void(const AttributionData&)> m_Callback;
};

class AdNetwork {
public:
    static AdNetwork& shared();

    void start(const std::string& appId, const std::string& appSignature);
    bool isStarted() const { return m_Started; }

private:
    bool m_Started = false;
};

}  // namespace driftkin
