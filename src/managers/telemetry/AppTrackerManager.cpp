/*
 * Starts three tracking SDKs with keys taken from the settings and passes purchases on to two of
 * them, attribution and analytics. Attribution data that arrives later is not used here but queued
 * as a server transaction. The desktop check guards both the start of the attribution tracker and
 * its revenue report, so the two must stay in step.
 */
#include "managers/telemetry/AppTrackerManager.h"

#include "game/Globals.h"
#include "managers/data/Settings.h"
#include "managers/network/TransactionManager.h"
#include "managers/store/StoreItemVO.h"
#include "platform/services/Trackers.h"

namespace driftkin {

namespace {

constexpr char kAttributionService[] = "setMixpanelAttribution";
constexpr char kEnvironment[] = "production";
constexpr char kLogLevel[] = "info";
constexpr char kCurrency[] = "USD";
constexpr char kUnknownItem[] = "unknown";
/// A dollar price times 100 can land just short of its whole cents: 19.99 × 100 is 1998.9999999999998.
constexpr double kCentsNoise = 1e-6;

bool onDesktop() {
    return Globals::s_DeviceType == Globals::kDeviceTypePc;
}

/// An absent field travels absent.
Value valueOf(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value();
}

}  // namespace

void AppTrackerManager::initAdNetwork() {
    const Settings& settings = Settings::settings();
    AdNetwork::shared().start(settings.adNetworkAppId, settings.adNetworkAppSignature);
}

void AppTrackerManager::initAnalytics() {
    const Settings& settings = Settings::settings();
    AnalyticsTracker::shared().start(settings.analyticsSecretKey, settings.analyticsGameKey,
                                     Globals::s_BuildIdentifier);
}

void AppTrackerManager::initAttribution() {
    if (onDesktop()) return;
    const Settings& settings = Settings::settings();
    AttributionTracker& tracker = AttributionTracker::shared();
    tracker.start(settings.attributionAppToken,
                  {.environment = kEnvironment, .logLevel = kLogLevel, .eventBuffering = false});
    tracker.trackEvent(settings.attributionLaunchEventToken);
    tracker.setAttributionCallback([](const AttributionData& data) { onAttributionData(data); });
}

void AppTrackerManager::onAttributionData(const AttributionData& data) {
    TransactionManager::queue(kAttributionService, nullptr, valueOf(data.network), valueOf(data.campaign),
                              valueOf(data.adgroup), valueOf(data.creative));
}

void AppTrackerManager::trackRevenue(const Ref<StoreItemVO>& item, double usdPriceCents) {
    // Attribution gets the cents as passed in, with any fraction; only the analytics amount below
    // is cut to whole cents.
    if (!onDesktop()) AttributionTracker::shared().trackRevenue(usdPriceCents);
    // The id in brackets keeps items with the same localized name apart; a null item is still
    // reported, as "unknown".
    const std::string eventId = item ? item->getLocName() + "(" + std::to_string(item->id) + ")" : kUnknownItem;
    // The small addition comes before the cut: 1998.9999999999998 would truncate to 1998, but with
    // it becomes 1999. A real fraction such as 1998.5 still goes down to 1998.
    AnalyticsTracker::shared().addBusinessEvent(eventId, toUint(std::trunc(usdPriceCents + kCentsNoise)), kCurrency);
}

}  // namespace driftkin
