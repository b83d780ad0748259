#include "managers/notifications/LocalNotificationManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/notifications/NotificationTagVO.h"

namespace driftkin {

void LocalNotificationManager::registerClassAliases() {
    RegisterClassAliases::add<NotificationTagVO>("managers.vo.NotificationTagVO");
    RegisterClassAliases::add<NotificationConditionVO>("managers.vo.NotificationConditionVO");
}

}  // namespace driftkin
