#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/dialog/raids/ConfirmationDialogRemoveShield.h"
#include "game/hud/dialog/raids/GettingAttackedDialog.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::pvpPreBattleDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::pvpPreRevengeDialog(int, std::int64_t) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogRemoveShield(ConfirmationCallback callback,
                                                               const ConfirmationOptions& options) {
    return openDialog<ConfirmationDialogRemoveShield>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::gettingAttackedDialog() {
    return openDialog<GettingAttackedDialog>();
}

void HudCreationManager::updateAttackEndTime(const Ref<Dialog>& dialog, int endTime) {
    if (const auto waiting = refCast<GettingAttackedDialog>(dialog)) waiting->updateEndTime(endTime);
}

Ref<Dialog> HudCreationManager::loginBattleReportDialog(const std::vector<Ref<BattleLogRecordVO>>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::inboxDialog(Callback<void()>, int) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::shareReplayMessageDialog(BattleLogRecordVO&, ConfirmationCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::leaderboardsDialog() {
    return openDialog<LeaderboardsDialog>();
}

}  // namespace driftkin
