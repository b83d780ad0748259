// The constants of alliance challenges, and their overrides.

#include <map>

#include "game/Debug.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/network/TransactionManager.h"

namespace driftkin {

// Asks for an override first, then answers the names that have a line of their own, and last looks
// in the table: `kChallengeMinMembers` gets that far and gives 8. An unknown name is logged as an
// error and gives 0, which is also the value of some known names, so the result alone does not
// tell them apart.
double AllianceManager::getChallengeConstant(const std::string& name) {
    if (const std::optional<double> overridden = getChallengeConstantOverride(name)) return *overridden;
    static const std::map<std::string, double> kDefaults = {
        {"kChallengeMinMembers", 8},
        {"kChallengeMatchmakingHistoryLength", 2},
        {"kChallengeMinSecondsSinceLastAttack", 0},
        {"kChallengePointsHoldPlanetPeriodMinutes", 60},
        {"kChallengePointsHoldPlanetPeriodPoints", 1},
        {"kChallengePointsHoldPlanetPeriodPointsMax", 4},
        {"kChallengePointsHoldPlanetMetaPeriodCount", 6},
        {"kChallengeCheckPetAvailability", 1},
        {"kChallengeFakeServerDelay", 0},
    };
    if (name == "kChallengePlayerTeamSize") return getChallengePlayerTeamSize();
    if (name == "kChallengeFuelRegenPeriodMinutes") return getChallengeFuelRegenPeriodMinutes();
    if (name == "kChallengeFakePlayerCount") return 0;
    if (const auto found = kDefaults.find(name); found != kDefaults.end()) return found->second;
    Debug::error("getChallengeConstant(" + name + ") - is not overrideable");
    return 0;
}

// An empty optional means no override, which 0 could not express, as 0 is a possible value.
std::optional<double> AllianceManager::getChallengeConstantOverride(const std::string& /*name*/) {
    // The client holds no overrides of its own: the defaults apply.
    return std::nullopt;
}

// Does nothing outside a debug runtime. The map it queues is empty.
void AllianceManager::queueSetChallengeConstantOverrides() {
    if (!Debug::isDebugRuntime()) return;
    TransactionManager::queue("setChallengeConstantOverrides", nullptr, ValueMap());
}

}  // namespace driftkin
