#include "game/challenge/ChallengeHud.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/alliances/ChallengeNotices.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/hud/dialog/alliances/ChallengeResults.h"
#include "game/hud/dialog/alliances/ChallengeStandings.h"
#include "game/hud/dialog/alliances/TeamChallengeSelectDialog.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "managers/data/LocalizationManager.h"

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
    return openDialog<ChallengeAnnounceDialog>();
}

Ref<Dialog> HudCreationManager::beginChallengeDialog(const std::string& title, const std::string& info,
                                                     ChallengeStateVO& challenge) {
    return openDialog<BeginChallengeDialog>(LocalizationManager::msg(title), LocalizationManager::msg(info), challenge);
}

Ref<Dialog> HudCreationManager::challengeInfoDialog(const std::string& title, const std::string& info) {
    return openDialog<ChallengeInfoDialog>(title, info);
}

Ref<Dialog> HudCreationManager::challengeMapInfoDialog(const std::string& title, const std::string& info) {
    return openDialog<ChallengeMapInfoDialog>(title, info);
}

Ref<Dialog> HudCreationManager::teamChallengeSelectDialog() {
    return unshiftDialog<TeamChallengeSelectDialog>();
}

Ref<Dialog> HudCreationManager::challengeHud(ChallengeStateVO& challengeState) {
    return openDialog<ChallengeHud>(challengeState);
}

Ref<Dialog> HudCreationManager::challengePlanetInfoDialog(ChallengePlanet& challengePlanet) {
    return openDialog<ChallengePlanetInfoDialog>(challengePlanet);
}

Ref<Dialog> HudCreationManager::occPreBattleDialog(ChallengePlanet& planet) {
    return openDialog<OccPreBattleDialog>(planet);
}

Ref<Dialog> HudCreationManager::endAllianceChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                                 EndBattleItemsVO& rewards,
                                                                 ChallengePlanet& challengePlanet) {
    return unshiftDialog<EndAllianceChallengeBattleDialog>(std::move(callback), battle, rewards, challengePlanet);
}

Ref<Dialog> HudCreationManager::currentChallengeStandingsDialog() {
    return openDialog<CurrentChallengeStandingsDialog>();
}

Ref<Dialog> HudCreationManager::challengeResultsAllianceDialog(ChallengeStateVO& challengeState) {
    return openDialog<ChallengeResultsAllianceDialog>(challengeState);
}

Ref<Dialog> HudCreationManager::challengeResultsPersonalDialog(ChallengeStateVO& challengeState,
                                                               std::int64_t playerId) {
    return openDialog<ChallengeResultsPersonalDialog>(challengeState, playerId);
}

}  // namespace driftkin
