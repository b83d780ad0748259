/*
 * Runs the missions screen: it refreshes the missions, shows the completed count and passes tab
 * taps on to the scroll list. The tab buttons and the list keep their state separately, so each
 * tab handler changes both. Closing the screen leads on to a tutorial dialog.
 */
#include "game/hud/dialog/missions/AchievementsDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/missions/AchievementScrollCollection.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kInfoTitle[] = "infodialog_19_title";
constexpr char kInfoText[] = "infodialog_27_info";

}  // namespace

AchievementsDialog::AchievementsDialog() : Dialog(kSymbol, kDialogFlagFullScreenDialog) {
    SkillPointManager::updateAllSkillPoints();
}

void AchievementsDialog::start() {
    Dialog::start();
    bindButton(kInfoButton, &AchievementsDialog::onInfo);
    bindButton(kPrimaryTab, &AchievementsDialog::onPrimaryTab);
    bindButton(kAllTab, &AchievementsDialog::onAllTab);
    // Sets only the buttons, because the list starts on its primary rows by itself.
    showTabs(true);
    // With 3 complete missions out of 12 active ones this reads "3 / 12".
    child<HudText>(kCount).setText(std::to_string(SkillPointManager::getCompleteSkillPointCount()) + " / " +
                                   std::to_string(SkillPointManager::getActiveSkillPointCount()));
}

AchievementScrollCollection& AchievementsDialog::list() const {
    return child<AchievementScrollCollection>(AchievementScrollCollection::kSymbol);
}

void AchievementsDialog::showTabs(bool primary) {
    child<ButtonElement>(kPrimaryTab).clip().gotoAndStop(primary ? kSelected : kDeselected);
    child<ButtonElement>(kAllTab).clip().gotoAndStop(primary ? kDeselected : kSelected);
}

void AchievementsDialog::onPrimaryTab() {
    showTabs(true);
    list().switchToPrimaryAchievements();
}

void AchievementsDialog::onAllTab() {
    showTabs(false);
    list().switchToAllAchievements();
}

void AchievementsDialog::onInfo() {
    HudCreationManager::infoDialog(LocalizationManager::msg(kInfoTitle), LocalizationManager::msg(kInfoText));
}

void AchievementsDialog::closeInternal() {
    Dialog::closeInternal();
    // Each close asks for this tutorial dialog and then marks it as viewed, in that order; no
    // condition is checked here.
    TutorialManager::showTutorialDialog(TutorialManager::kDialogEndOne);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEndOne);
}

void AchievementsDialog::cleanupInternal() {
    for (const char* button : {kInfoButton, kPrimaryTab, kAllTab}) {
        // A button that is not found is skipped here, whereas showTabs needs both tab buttons to
        // exist.
        if (const auto found = findChild<ButtonElement>(button)) found->removeClickFunction();
    }
    Dialog::cleanupInternal();
}

}  // namespace driftkin
