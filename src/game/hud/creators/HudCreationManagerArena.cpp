/*
 * Creates the dialogs for tournaments, their challenges and multiplayer battles, and puts them in
 * the dialog queue. The creators mostly forward their arguments to openDialog, which makes the
 * dialog, queues it and returns it. The two announcements take another path: they look up a
 * tutorial dialog by id, change its flags and queue it themselves, and they can return null.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/arena/ChallengePreBatleDialog.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/arena/TournamentBattleLog.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"
#include "game/hud/dialog/arena/TournamentRewardDialog.h"
#include "game/hud/dialog/arena/TrialDialogs.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::tournamentDialog(const TournamentDialogOptions& options) {
    return openDialog<TournamentDialog>(options);
}

Ref<Dialog> HudCreationManager::tournyChallengeInfoDialog(ChallengeTag& challenge, int difficulty) {
    // The challenge is forwarded as a reference and the difficulty as a plain number; no range
    // check happens here.
    return openDialog<TournamentChallengeInfoDialog>(challenge, difficulty);
}

Ref<Dialog> HudCreationManager::challengePreBatleDialog(ChallengeTag& challenge, int difficulty) {
    return openDialog<ChallengePreBatleDialog>(challenge, difficulty);
}

Ref<Dialog> HudCreationManager::endChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                         EndBattleItemsVO& rewards, ChallengeTag& challenge,
                                                         int difficulty) {
    // The callback is moved into the dialog's construction, while battle, rewards and challenge
    // stay references to the caller's objects.
    return openDialog<EndChallengeBattleDialog>(std::move(callback), battle, rewards, challenge, difficulty);
}

Ref<Dialog> HudCreationManager::unlockNextChallengeDifficultyDialog(TournamentTag& tournament, int difficulty) {
    return openDialog<UnlockNextChallengeDifficultyDialog>(tournament, difficulty);
}

Ref<Dialog> HudCreationManager::tournamentPlayerInfoDialog(TournamentPlayer& playerInfo, Player& player,
                                                           TournamentPool& pool) {
    // Takes both the tournament record and the player it belongs to, along with the pool; nothing
    // here checks that the three match.
    return openDialog<TournamentMultiplayerInfoDialog>(playerInfo, player, pool);
}

Ref<Dialog> HudCreationManager::mpPreBattleDialog(Player& enemy, TournamentPlayer& enemyInfo, TournamentPool& pool) {
    return openDialog<MPPreBattleDialog>(enemy, enemyInfo, pool);
}

Ref<Dialog> HudCreationManager::endMPTournamentBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                            TournamentPool& pool) {
    // Unlike the end of a challenge battle, this one is given no rewards, only the battle and the
    // pool.
    return openDialog<EndMPTournamentBattleDialog>(std::move(callback), battle, pool);
}

Ref<Dialog> HudCreationManager::tournamentRewardDialog(int place, TournamentPool& pool) {
    // The place is passed on unchanged, so the caller must count it the way the dialog expects.
    return openDialog<TournamentRewardDialog>(place, pool);
}

Ref<Dialog> HudCreationManager::tournamentTierChangeDialog(TournamentPool& pool) {
    return openDialog<TournamentTierChangeDialog>(pool);
}

Ref<Dialog> HudCreationManager::tournamentBattleLog(TournamentPool& pool) {
    return openDialog<TournamentBattleLog>(pool);
}

namespace {

/// The tournaments' announcements are tutorial dialogs of the game data. Unlike a tutorial's own, they wait in the
/// queue for the homeworld and for every other dialog to have closed.
Ref<Dialog> announcement(int id) {
    const Ref<TutorialDialogTag> tag = TutorialManager::getTutorialDialog(id);
    // Without a tag for the id nothing is made or queued, and the null reaches the caller of the
    // public creator.
    if (!tag) return nullptr;
    // Made by hand instead of through openDialog, because that would queue the dialog before its
    // flags were set.
    const auto dialog = make<TutorialDialog>(tag);
    // The flags are added with |= so that those the constructor has set remain.
    dialog->m_DialogFlag |= kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagTheLoneliestDialog;
    DialogManager::pushDialog(*dialog);
    return dialog;
}

}  // namespace

Ref<Dialog> HudCreationManager::tournamentStartAnnounceDialog() {
    // Start and signup differ only in the id, so a change to the flags in announcement() affects
    // both.
    return announcement(TutorialManager::kDialogTournamentStart);
}

Ref<Dialog> HudCreationManager::tournamentSignupAnnounceDialog() {
    return announcement(TutorialManager::kDialogTournamentSignup);
}

Ref<Dialog> HudCreationManager::battleSelect(CampaignPlanetTag& planet) {
    // Needs only the campaign planet; the dialog is queued at once and returned like the others.
    return openDialog<BattleSelectDialog>(planet);
}

}  // namespace driftkin
