/*
 * On iOS, subscribes to remote notifications and queues each token that arrives as a transaction
 * for the server; on other devices `init` only sets the flag that `inited` returns.
 */
#include "managers/notifications/PushNotificationManager.h"

#include "game/Globals.h"
#include "managers/network/TransactionManager.h"
#include "platform/services/RemoteNotifier.h"

namespace driftkin {
namespace {

/// The kind of token: one from the device's own push service.
constexpr int kTokenKindDevice = 0;

bool s_Inited = false;
// Kept beyond `init`, since the token comes later through `onToken`.
Ref<RemoteNotifier> s_Notifier;

void onToken(const std::string& token) {
    s_Inited = true;
    TransactionManager::queue("remoteNotificationToken", nullptr, token, kTokenKindDevice,
                              static_cast<int>(Globals::s_ProfileId));
}

}  // namespace

void PushNotificationManager::init() {
    if (Globals::s_DeviceType == Globals::kDeviceTypeiOS) {
        s_Notifier = make<RemoteNotifier>();
        s_Notifier->tokenReceived.add(&onToken);
        s_Notifier->subscribe({"alert", "badge"});
    }
    // Set on every device without waiting for a token, so true does not mean that one was queued.
    s_Inited = true;
}

bool PushNotificationManager::inited() {
    return s_Inited;
}

}  // namespace driftkin
