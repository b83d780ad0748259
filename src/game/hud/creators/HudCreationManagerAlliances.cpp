#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::allianceDialog(int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::allianceInfoDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::createJoinMessage(TextInputCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::mascotSelectionDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeAnnounceDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::beginChallengeDialog(const std::string&, const std::string&, ChallengeStateVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeInfoDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeMapInfoDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::teamChallengeSelectDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeHud(ChallengeStateVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengePlanetInfoDialog(ChallengePlanet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::occPreBattleDialog(ChallengePlanet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::endAllianceChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                                 EndBattleItemsVO& rewards,
                                                                 ChallengePlanet& challengePlanet) {
    return unshiftDialog<EndAllianceChallengeBattleDialog>(std::move(callback), battle, rewards, challengePlanet);
}

Ref<Dialog> HudCreationManager::currentChallengeStandingsDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeResultsAllianceDialog(ChallengeStateVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeResultsPersonalDialog(ChallengeStateVO&, std::int64_t) {
    return notAvailable();
}

}  // namespace driftkin
