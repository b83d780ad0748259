#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/missions/AchievementsDialog.h"
#include "game/hud/dialog/missions/CompleteMissionDialog.h"
#include "game/hud/dialog/missions/DailyBonusDialog.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

std::vector<Weak<Dialog>> s_CompleteMissionDialogs;

}  // namespace

Ref<Dialog> HudCreationManager::levelUpDialog() {
    const Ref<Dialog> dialog = unshiftDialog<LevelUpDialog>();
    levelUpLossToldByDialog();
    if (dialog->isActive()) removeLevelUpSplash();
    return dialog;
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
