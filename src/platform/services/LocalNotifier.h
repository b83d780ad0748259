#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class NotificationBanner;
class Timer;

struct LocalNotification {
    std::string title;
    std::string tickerText;
    std::string body;
    /// Milliseconds since 1970.
    std::int64_t fireTime = 0;
    std::string actionLabel = "OK";
    std::string iconType = "info";
    /// Becomes the badge number.
    int numberAnnotation = 1;
    bool cancelOnSelect = true;
    bool ongoing = false;
    bool playSound = false;
    bool repeatAlertUntilAcknowledged = false;
    bool vibrate = false;
};

/// Keeps planned notifications in the storage folder, and shows each as a passing banner once it is due and the window
/// is active. Several may be pending under one code.
class LocalNotifier : public Object {
public:
    struct Planned {
        std::string code;
        LocalNotification notification;
    };

    static bool isSupported() { return true; }

    ~LocalNotifier() override;
    void start() override;

    /// With the code of the notification that the user clicked.
    Signal<const std::string&> actionTaken;

    void notify(const std::string& code, const LocalNotification& notification);
    void cancel(const std::string& code);
    void cancelAll();
    /// In the order of planning.
    const std::vector<Planned>& pending() const { return m_Pending; }

    int badgeNumber() const { return m_BadgeNumber; }
    void setBadgeNumber(int number) { m_BadgeNumber = number; }

private:
    void tick();
    void showNextDue();
    void onBannerClicked();
    void hideBanner();
    void save() const;

    std::vector<Planned> m_Pending;
    int m_BadgeNumber = 0;
    Ref<Timer> m_Timer;
    Ref<NotificationBanner> m_Banner;
    std::string m_BannerCode;
    std::int64_t m_BannerEndTime = 0;
};

}  // namespace driftkin
