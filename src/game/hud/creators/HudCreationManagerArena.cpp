#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::tournamentDialog(const TournamentDialogOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournyChallengeInfoDialog(ChallengeTag&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengePreBatleDialog(ChallengeTag&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::endChallengeBattleDialog(ConfirmationCallback, Battle&, EndBattleItemsVO&,
                                                         ChallengeTag&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::unlockNextChallengeDifficultyDialog(TournamentTag&, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournamentPlayerInfoDialog(TournamentPlayer&, Player&, TournamentPool&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::mpPreBattleDialog(Player& enemy, TournamentPlayer& enemyInfo, TournamentPool& pool) {
    return openDialog<MPPreBattleDialog>(enemy, enemyInfo, pool);
}

Ref<Dialog> HudCreationManager::endMPTournamentBattleDialog(ConfirmationCallback, Battle&, TournamentPool&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournamentRewardDialog(int, TournamentPool&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournamentTierChangeDialog(TournamentPool&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournamentBattleLog(TournamentPool&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournamentStartAnnounceDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::tournamentSignupAnnounceDialog() {
    return notAvailable();
}

}  // namespace driftkin
