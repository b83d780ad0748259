/*
 * Shows a completed mission, lays out whichever rewards it has and starts the collecting when the
 * player is done. The texts come from m_Mission through the getters in describe. The done button
 * and the back key both end in onDone, which closes the dialog first and then goes through the
 * overflow question before SkillPointManager collects the mission. What start and
 * initVariablesInternal register with DialogManager and TutorialManager is taken back in
 * cleanupInternal.
 */
#include "game/hud/dialog/missions/CompleteMissionDialog.h"

#include "engine/tags/SkillPointTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/missions/MissionRewardView.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {

CompleteMissionDialog::CompleteMissionDialog(SkillPointTag& mission) : Dialog(kSymbol, kFlags), m_Mission(mission) {}

void CompleteMissionDialog::start() {
    Dialog::start();
    DialogManager::addEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                    &CompleteMissionDialog::onDialogSetActive);
}

void CompleteMissionDialog::describe(Members<CompleteMissionDialog>& m) {
    m.getter("missionName", &CompleteMissionDialog::missionName)
        .getter("missionConditions", &CompleteMissionDialog::missionConditions)
        .getter("missionHint", &CompleteMissionDialog::missionHint)
        .getter("stargemReward", &CompleteMissionDialog::stargemReward)
        .getter("expReward", &CompleteMissionDialog::expReward);
}

std::string CompleteMissionDialog::missionName() const {
    return LocalizationManager::msg(m_Mission->m_SkillPointTitle);
}

std::string CompleteMissionDialog::missionConditions() const {
    return LocalizationManager::msg(m_Mission->m_SkillPointDescription);
}

std::string CompleteMissionDialog::missionHint() const {
    return LocalizationManager::msg(m_Mission->m_SkillPointComplete);
}

std::string CompleteMissionDialog::stargemReward() const {
    return MissionRewardView::mainRewardText(*m_Mission);
}

std::string CompleteMissionDialog::expReward() const {
    return MissionRewardView::experienceText(*m_Mission);
}

void CompleteMissionDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    addVariable(m_Mission, kValueSkillPointTag);
    MissionRewardView::showMainRewardIcon(*this, *m_Mission);
    layOutRewards();
    const auto& done = bindButton(kDoneButton, &CompleteMissionDialog::onDone);
    // The target is tied to the button's display, so cleanup looks the button up again and passes
    // that display to remove it.
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, done.getDisplay());
    Dialog::initVariablesInternal();
}

// With both rewards or neither, the layout stays as it is; a single reward is moved. Hidden parts
// still serve as position marks.
void CompleteMissionDialog::layOutRewards() {
    const auto [main, experience] = MissionRewardView::hideMissingRewards(*this, *m_Mission);
    const auto& parts = *getDisplayAsContainer();
    if (main && !experience) {
        // Alone, the main reward stands midway between its row and the hidden experience's, not over an empty row.
        const std::pair<const char*, const char*> rows[] = {
            {MissionRewardView::kRewardIcon, MissionRewardView::kExperienceIcon},
            {MissionRewardView::kMainRewardText, MissionRewardView::kExperienceText}};
        for (const auto& [name, below] : rows) {
            const auto part = parts.getChildByName(name);
            const auto other = parts.getChildByName(below);
            // A main reward at 100 with the experience at 140 moves to 120. Only y changes, so
            // icon and text keep their columns.
            if (part && other) part->setY((part->y() + other->y()) / 2);
        }
        return;
    }
    // A main reward alone has already returned above, so only experience alone gets past this
    // line.
    if (main || !experience) return;
    // The experience takes the place of the missing main reward.
    const std::pair<const char*, const char*> moves[] = {
        {MissionRewardView::kExperienceIcon, MissionRewardView::kRewardIcon},
        {MissionRewardView::kExperienceText, MissionRewardView::kMainRewardText}};
    for (const auto& [from, to] : moves) {
        const auto part = parts.getChildByName(from);
        const auto place = parts.getChildByName(to);
        if (part && place) part->setPosition(place->x(), place->y());
    }
}

void CompleteMissionDialog::onDone() {
    // A second tap or a back key after closing ends here, so one dialog does not put its mission
    // up for collecting twice.
    if (isClosed()) return;
    close();
    // A reward that the storage cannot take whole may wait: the mission stays complete, and its dialog comes again
    // with the missions screen and at the next start.
    const int mission = m_Mission->id;
    // The callback holds only the id, neither this dialog nor its tag, so it does not depend on
    // the dialog, which has been closed by the time the question is asked.
    HudCreationManager::askAboutOverflow(m_Mission->m_Rewards, HudCreationManager::OverflowQuestion::kCollect,
                                         [mission] { SkillPointManager::collect(mission); });
}

void CompleteMissionDialog::onDialogSetActive() {
    // The listener sits on DialogManager and not on this dialog, so isActive decides whether the
    // sound is this dialog's to play.
    if (isActive()) SoundManager::play(kSound);
}

void CompleteMissionDialog::cleanupInternal() {
    if (const auto done = findChild<ButtonElement>(kDoneButton)) {
        TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, done->getDisplay());
    }
    removeVariable(kValueInfo);
    removeVariable(kValueSkillPointTag);
    removeVariable(kValueReward);
    DialogManager::removeEventListener(DialogManager::kEventTypeDialogSetActive, this,
                                       &CompleteMissionDialog::onDialogSetActive);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
