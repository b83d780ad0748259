#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Registers the device for remote notifications, where it has them, and hands its token to the server.
class PushNotificationManager {
public:
    static void init();
    static bool inited();
};

}  // namespace driftkin
