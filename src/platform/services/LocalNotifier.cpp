/*
 * Planned notifications wait in m_Pending, which is written to storage after each change. A timer
 * looks once a second, takes down a banner whose time is over and puts up the earliest one due, so
 * there is one banner at a time and the others wait their turn. Fire times are compared with the
 * epoch clock, the end of a banner with Clock::millis().
 */
#include "platform/services/LocalNotifier.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Application.h"
#include "platform/services/NotificationBanner.h"
#include "platform/services/ServiceState.h"

namespace driftkin {
namespace {

constexpr int kTickMs = 1000;
constexpr int kBannerMs = 6000;
constexpr ServiceState kPlanned("notifications");

/// Only what a banner needs lasts beyond the run.
Value stored(const LocalNotifier::Planned& planned) {
    const LocalNotification& notification = planned.notification;
    return ValueMap{{"code", planned.code},
                    {"title", notification.title},
                    {"body", notification.body},
                    {"fireTime", notification.fireTime},
                    {"number", notification.numberAnnotation}};
}

// The counterpart of stored(), with the same keys. Fields that are not kept, such as the action
// label, come back with their defaults.
LocalNotifier::Planned restored(const Value& row) {
    return {row["code"].asText(),
            {.title = row["title"].asText(),
             .body = row["body"].asText(),
             .fireTime = row["fireTime"].asInt64(),
             .numberAnnotation = row["number"].asInt()}};
}

}  // namespace

LocalNotifier::~LocalNotifier() {
    hideBanner();
}

void LocalNotifier::start() {
    // Rows that are dropped below stay in the file until the next save.
    for (const Value& row : kPlanned.loadOrNull().list()) m_Pending.push_back(restored(row));
    // What fell due while the game was closed was a call to come back, and the player has.
    std::erase_if(m_Pending,
                  [](const Planned& planned) { return planned.notification.fireTime <= Clock::epochMillis(); });

    m_Timer = make<Timer>(kTickMs);
    m_Timer->addEventListener(Timer::TIMER, this, &LocalNotifier::tick);
    m_Timer->run();
}

void LocalNotifier::notify(const std::string& code, const LocalNotification& notification) {
    m_Pending.push_back({code, notification});
    save();
}

void LocalNotifier::cancel(const std::string& code) {
    // Removes every pending entry with this code. A banner already showing stays, since its entry
    // has left the list.
    if (std::erase_if(m_Pending, [&](const Planned& planned) { return planned.code == code; }) > 0) save();
}

void LocalNotifier::cancelAll() {
    m_Pending.clear();
    save();
}

void LocalNotifier::tick() {
    if (m_Banner && Clock::millis() >= m_BannerEndTime) hideBanner();
    // Runs after the hiding, so the next one due can follow in the same tick. While the window is
    // inactive, due notifications stay pending.
    if (!m_Banner && Application::current().isActive()) showNextDue();
}

void LocalNotifier::showNextDue() {
    // With fire times 5000 and 3000 at the time 4000, the second is shown and the first waits.
    // Among equal times the one planned first wins.
    const auto next =
        std::ranges::min_element(m_Pending, {}, [](const Planned& planned) { return planned.notification.fireTime; });
    if (next == m_Pending.end() || next->notification.fireTime > Clock::epochMillis()) return;

    m_Banner = make<NotificationBanner>(next->notification.title, next->notification.body);
    m_Banner->clicked.add(this, &LocalNotifier::onBannerClicked);
    m_BannerCode = next->code;
    m_BannerEndTime = Clock::millis() + kBannerMs;
    m_BadgeNumber = next->notification.numberAnnotation;
    // Erased only now, because the lines above read from it. Saving at once keeps it from showing
    // again in the next run.
    m_Pending.erase(next);
    save();
}

void LocalNotifier::onBannerClicked() {
    hideBanner();
    signalLater(this, &LocalNotifier::actionTaken, m_BannerCode);
}

void LocalNotifier::hideBanner() {
    if (m_Banner) m_Banner->removeFromParent();
    m_Banner.reset();
}

void LocalNotifier::save() const {
    ValueList rows;
    for (const Planned& planned : m_Pending) rows.push_back(stored(planned));
    kPlanned.saveIfPossible(rows);
}

}  // namespace driftkin
