#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"

namespace driftkin::test {
namespace {

Ref<TournamentTag> firstLadder() {
    return ChallengeManager::getTournamets().front();
}

}  // namespace

DRIFTKIN_DIALOG_CASE(TournamentWindow) {
    return HudCreationManager::tournamentDialog();
}

DRIFTKIN_DIALOG_CASE(TrialCard) {
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    return HudCreationManager::tournyChallengeInfoDialog(*trial, ChallengeManager::kDifficultyNormal);
}

DRIFTKIN_DIALOG_CASE(TrialPreBattle) {
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(firstLadder()->m_ChallengeList.front());
    return HudCreationManager::challengePreBatleDialog(*trial, ChallengeManager::kDifficultyHard);
}

DRIFTKIN_DIALOG_CASE(HeroicTrialsNotice) {
    return HudCreationManager::unlockNextChallengeDifficultyDialog(*firstLadder(), ChallengeManager::kDifficultyHard);
}

DRIFTKIN_DIALOG_CASE(Leaderboards) {
    return HudCreationManager::leaderboardsDialog();
}

}  // namespace driftkin::test
