/*
 * Stands in for game services with empty answers and calls that do nothing or only log.
 */
#include "managers/social/InertGameCenterManager.h"

#include "game/Debug.h"

namespace driftkin {
namespace {

bool s_GameLoadComplete = false;

}  // namespace

void InertGameCenterManager::init() {}

void InertGameCenterManager::onGameLoadComplete() {
    // The flag is never reset, so only the first call clears the friends; rows added afterwards
    // survive later calls.
    if (std::exchange(s_GameLoadComplete, true)) return;
    s_CanViewGameCenter = false;
    s_PlayerFriends.clear();
}

void InertGameCenterManager::displayGameCenterAchievements() {}

std::string InertGameCenterManager::getPlayerName() {
    return "";
}

void InertGameCenterManager::reportSkillPointProgress(const std::string& achName, double progress) {
    Debug::log(
        fmt::format("Game services are not available; the progress {} of {} is not reported.", progress, achName));
}

}  // namespace driftkin
