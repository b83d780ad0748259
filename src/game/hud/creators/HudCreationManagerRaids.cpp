/*
 * Opens the dialogs for player battles, incoming attacks, the inbox, replays and leaderboards.
 * Those for the login battle report and for sharing a replay are unshifted, the others opened.
 * gettingAttackedDialog and updateAttackEndTime work as a pair: the caller keeps the dialog from
 * the first and passes it to the second when the end time changes.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/dialog/raids/ConfirmationDialogRemoveShield.h"
#include "game/hud/dialog/raids/GettingAttackedDialog.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "game/hud/dialog/raids/ShareReplayMessageDialog.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::pvpPreBattleDialog() {
    const Ref<Dialog> dialog = openDialog<PvpPreBattleDialog>();
    TutorialManager::showTutorialDialog(TutorialManager::kDialogEnteredPvp);
    // Marked as viewed right after being asked for, without waiting for the player to close it.
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEnteredPvp);
    return dialog;
}

Ref<Dialog> HudCreationManager::pvpPreRevengeDialog(int revengeId, std::int64_t playerId) {
    return openDialog<PvpPreRevengeDialog>(revengeId, playerId);
}

Ref<Dialog> HudCreationManager::confirmationDialogRemoveShield(ConfirmationCallback callback,
                                                               const ConfirmationOptions& options) {
    // Goes through openDialog, although it takes the same callback and options as confirmations
    // that are unshifted elsewhere.
    return openDialog<ConfirmationDialogRemoveShield>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::gettingAttackedDialog() {
    return openDialog<GettingAttackedDialog>();
}

void HudCreationManager::updateAttackEndTime(const Ref<Dialog>& dialog, int endTime) {
    // The caller holds a plain Ref<Dialog>, so the concrete type has to be recovered first. A
    // dialog of another type gives a null result and the call does nothing.
    if (const auto waiting = refCast<GettingAttackedDialog>(dialog)) waiting->updateEndTime(endTime);
}

Ref<Dialog> HudCreationManager::loginBattleReportDialog(const std::vector<Ref<BattleLogRecordVO>>& records) {
    return unshiftDialog<LoginBattleReportDialog>(records);
}

Ref<Dialog> HudCreationManager::inboxDialog(Callback<void()> callback, int flag) {
    return openDialog<InboxDialog>(std::move(callback), flag);
}

Ref<Dialog> HudCreationManager::shareReplayMessageDialog(BattleLogRecordVO& replay, ConfirmationCallback callback) {
    return unshiftDialog<ShareReplayMessageDialog>(replay, std::move(callback));
}

Ref<Dialog> HudCreationManager::leaderboardsDialog() {
    return openDialog<LeaderboardsDialog>();
}

}  // namespace driftkin
