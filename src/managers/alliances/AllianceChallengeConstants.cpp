// The constants of alliance challenges that the server may override.

#include "game/Debug.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/network/TransactionManager.h"

namespace driftkin {

std::optional<double> AllianceManager::getChallengeConstantOverride(const std::string& /*name*/) {
    // The client holds no overrides of its own: the defaults apply.
    return std::nullopt;
}

void AllianceManager::queueSetChallengeConstantOverrides() {
    if (!Debug::isDebugRuntime()) return;
    TransactionManager::queue("setChallengeConstantOverrides", nullptr, ValueMap());
}

}  // namespace driftkin
