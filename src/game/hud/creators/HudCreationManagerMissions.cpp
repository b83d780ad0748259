#include "game/hud/creators/Creators.h"

#include <deque>

#include "game/hud/dialog/missions/AchievementsDialog.h"
#include "game/hud/dialog/missions/CompleteMissionDialog.h"
#include "game/hud/dialog/missions/DailyBonusDialog.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

std::vector<Weak<Dialog>> s_CompleteMissionDialogs;

/// Level-up dialogs made while an earlier level's dialog was still queued, first level first. Each stands in front of
/// whatever came before it, so queued together the last level would come first and the earlier ones after it, as
/// when a battle brings one level and its rewards the next: each waits here for the one before it to close.
std::deque<Ref<Dialog>> s_LaterLevelUps;

void queueLevelUp(const Ref<Dialog>& dialog) {
    DialogManager::unshiftDialog(*dialog);
    DialogManager::whenClosed(dialog, [] {
        while (!s_LaterLevelUps.empty()) {
            const Ref<Dialog> next = s_LaterLevelUps.front();
            s_LaterLevelUps.pop_front();
            if (!next->isClosed()) return queueLevelUp(next);
        }
    });
    if (dialog->isActive()) removeLevelUpSplash();
}

}  // namespace

Ref<Dialog> HudCreationManager::levelUpDialog() {
    const Ref<Dialog> dialog = make<LevelUpDialog>();
    levelUpLossToldByDialog();
    if (DialogManager::getDialogByType<LevelUpDialog>()) {
        s_LaterLevelUps.push_back(dialog);
    } else {
        queueLevelUp(dialog);
    }
    return dialog;
}

void HudCreationManager::forgetLevelUpsAbove(int level) {
    const auto above = [level](const Ref<Dialog>& dialog) {
        const auto levelUp = refCast<LevelUpDialog>(dialog);
        return levelUp && levelUp->level() > level;
    };
    // Those that wait for an earlier level's dialog first, so that closing that one brings none of them.
    std::erase_if(s_LaterLevelUps, above);
    for (const Ref<Dialog>& dialog : std::vector(DialogManager::queuedDialogs())) {
        if (above(dialog)) DialogManager::closeDialog(dialog);
    }
    forgetSplashLevelsAbove(level);
}

Ref<Dialog> HudCreationManager::completeMissionDialog(SkillPointTag& missionTag) {
    std::erase_if(s_CompleteMissionDialogs, [](const auto& dialog) { return !dialog; });
    const Ref<Dialog> dialog = openDialog<CompleteMissionDialog>(missionTag);
    s_CompleteMissionDialogs.emplace_back(dialog);
    return dialog;
}

void HudCreationManager::closeAllCompleteMissionDialogs() {
    for (const auto& dialog : std::exchange(s_CompleteMissionDialogs, {})) DialogManager::closeDialog(dialog);
}

void HudCreationManager::closeCompleteMissionDialogs(const SkillPointTag& missionTag) {
    std::erase_if(s_CompleteMissionDialogs, [&missionTag](const Weak<Dialog>& dialog) {
        const auto completion = refCast<CompleteMissionDialog>(dialog.lock());
        if (!completion || &completion->mission() != &missionTag) return !dialog;
        DialogManager::closeDialog(completion);
        return true;
    });
}

Ref<Dialog> HudCreationManager::dailyBonusDialog(int lastClaimTime, int count) {
    return openDialog<DailyBonusDialog>(lastClaimTime, count);
}

Ref<Dialog> HudCreationManager::achievementsDialog() {
    clearSelectionHard();
    const Ref<Dialog> dialog = openDialog<AchievementsDialog>();
    TutorialManager::showTutorialDialog(TutorialManager::kDialogMission);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogMission);
    return dialog;
}

}  // namespace driftkin
