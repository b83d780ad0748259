#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A test on a beast of an appointment.
struct NotificationConditionVO : Object {
    enum Source : int {
        kLhsValueTypeNone = 0,
        kLhsValueTypePetOne = 1,
        kLhsValueTypePetTwo = 2,
        kLhsValueTypeResult = 3
    };
    enum Property : int { kPropertyRarity = 0, kPropertyElement = 1, kPropertyLevel = 2 };

    Source m_LhsSource = kLhsValueTypeNone;
    Property m_LhsProperty = kPropertyRarity;
    int m_RhsValue = 0;
    /// A `GameConditionVO::Comparison` from 1 to 5; any other value never holds.
    int m_Op = 0;
    int m_ArrayOp = 0;
    /// Neighbours with the same index must all hold; one such group suffices.
    int m_GroupIndex = 0;

    static void describe(Members<NotificationConditionVO>& m);
};

/// A notification, and what plans it.
struct NotificationTagVO : Object {
    enum TriggerType : int {
        kTypeBuildingAppointment = 0,
        kTypeFuelFull = 1,
        kTypeShieldEndingSoon = 2,
        kTypeShieldEnded = 3,
        kTypeLoginLapse = 4,
        kTypeTournamentStart = 5,
    };

    int m_Id = 0;
    // Text keys.
    std::string m_Title;
    std::string m_Body;
    std::string m_TickerText;
    TriggerType m_TriggerType = kTypeBuildingAppointment;
    int m_AppointmentType = 0;
    std::vector<Ref<NotificationConditionVO>> m_Conditions;

    static void describe(Members<NotificationTagVO>& m);
};

}  // namespace driftkin
