#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct AttributionData;
struct StoreItemVO;

/// Starts the analytics, attribution and advertising trackers, and reports purchases to them.
class AppTrackerManager {
public:
    static void initAdNetwork();
    static void initAnalytics();
    /// Does nothing on the desktop.
    static void initAttribution();
    static void onAttributionData(const AttributionData& data);
    /// Once for each purchase, when the server's list of purchases grants it; a promotion is no exception.
    static void trackRevenue(const Ref<StoreItemVO>& item, double usdPriceCents);
};

}  // namespace driftkin
