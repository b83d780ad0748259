#include "managers/network/TimeManager.h"
#include "managers/raids/PvpManager.h"

namespace driftkin {
namespace {

/// When another player last began to view the player's homeworld, in server time.
int s_LastViewTime = 0;

}  // namespace

bool PvpManager::needToWaitForLogin(int lastViewTime) {
    return TimeManager::timeUntilSTS(static_cast<double>(lastViewTime) + kPvpBattleTime) > 0;
}

int PvpManager::getLastViewTime() {
    return s_LastViewTime;
}

void PvpManager::setLastViewTime(int lastViewTime) {
    s_LastViewTime = lastViewTime;
}

}  // namespace driftkin
