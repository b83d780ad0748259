#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class BuildingAppointmentDataVO;
struct NotificationConditionVO;
struct NotificationTagVO;

/// Plans the notifications that the device shows while the game is closed.
class LocalNotificationManager {
public:
    // The codes by which notifications are cancelled.
    static constexpr char kShieldEndString[] = "kShieldEnd";
    static constexpr char kFuelFullString[] = "fuelFull";
    static constexpr char kLoginLapseString[] = "loginLapse";
    static constexpr char kTournamentStartString[] = "kTournamentStartString";

    static constexpr int kShieldPendingMinutes = 30;
    static constexpr int kShieldPendingThresholdMinutes = 45;
    static constexpr int kLoginNotifySeconds = 86400;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static bool isEnabled();
    static void onGameLoadComplete();

    static void onTournamentRegisterStart(int notifyTimeSeconds);
    static void onTournamentRegisterCancel();
    static void cancelNotify(const std::string& cancelCode);
    /// Plans the login reminder and the ends of the running appointments.
    static void rescheduleAppointments();
    static bool evaluateNotificationTag(const NotificationTagVO& tag, const BuildingAppointmentDataVO& appointment);
    static bool evaluateNotificationCondition(const NotificationConditionVO& condition,
                                              const BuildingAppointmentDataVO& appointment);
};

}  // namespace driftkin
