#include "game/hud/creators/Creators.h"

#include "engine/util/TextUtils.h"
#include "game/Globals.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr int kSplashMinSeconds = 1;
constexpr int kSplashMaxSeconds = 3;

Ref<display::MovieClip> s_LevelUpDisplay;
double s_LevelTriggerTime = 0;
/// Asked for, but kept off the screen until the dialog in front lets it show.
bool s_SplashHeld = false;

Ref<display::MovieClip> createSplash() {
    const auto splash = display::createSymbol("PlayerLevelUpMC");
    splash->getChildByName<display::MovieClip>("rays")->gotoAndStop(1);
    splash->setScale(Globals::s_GlobalScale);
    splash->setPosition((Globals::nativeStage->stageWidth() - splash->width()) / 2,
                        (Globals::nativeStage->stageHeight() - splash->height()) / 2);

    display::TextField& caption = *splash->getChildByName<display::TextField>("nonsense");
    caption.setText(LocalizationManager::msg(caption.text()));
    TextUtils::selectWhichTextFormatForTextField(caption.text(), caption);
    TextUtils::resizeTextToTextfield(caption);
    return splash;
}

/// The lunar that each new level pays, which reaches the storage unseen otherwise.
void showPayout(display::MovieClip& splash) {
    if (const auto gain = splash.getChildByName<display::TextField>("lunarGain")) {
        gain->setText(LevelUpDialog::payoutText());
    }
}

bool isSplashShown() {
    return s_LevelUpDisplay && s_LevelUpDisplay->parent();
}

/// A dialog that asks to be shown alone, such as a completed mission's with its rewards, would be drawn over.
bool aLoneDialogStands() {
    const Ref<Dialog> active = DialogManager::getActive();
    return active && active->doesDialogHaveFlag(kDialogFlagOnlyShowThisOne);
}

void onClick() {
    if (TimeManager::timeSinceSTS(s_LevelTriggerTime) >= kSplashMinSeconds) removeLevelUpSplash();
}

void onTick() {
    if (TimeManager::timeSinceSTS(s_LevelTriggerTime) >= kSplashMaxSeconds) removeLevelUpSplash();
}

void putOnScreen() {
    s_LevelTriggerTime = TimeManager::getServerTime();
    Globals::nativeOverlay->addChild(s_LevelUpDisplay);
    Globals::nativeStage->addEventListener(display::MouseEvent::kClick, &onClick);
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, &onTick);
}

void takeOffScreen() {
    if (!isSplashShown()) return;
    s_LevelUpDisplay->removeFromParent();
    Globals::nativeStage->removeEventListener(display::MouseEvent::kClick, &onClick);
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, &onTick);
}

void onDialogsChanged();

void followTheDialogs(bool follow) {
    for (const char* change : {DialogManager::kEventTypeDialogSetActive, DialogManager::kEventTypeAllDialogClose}) {
        follow ? DialogManager::addEventListener(change, &onDialogsChanged)
               : DialogManager::removeEventListener(change, &onDialogsChanged);
    }
}

/// The splash waits, with its full time still to run, while a dialog that shows alone stands, and comes when that
/// dialog goes; unless the level-up dialog then comes, which tells of the level and its lunar itself.
void onDialogsChanged() {
    if (aLoneDialogStands()) {
        if (isSplashShown()) {
            takeOffScreen();
            s_SplashHeld = true;
        }
        return;
    }
    if (!std::exchange(s_SplashHeld, false)) return;
    if (DialogManager::getDialogByType<LevelUpDialog>()) return removeLevelUpSplash();
    putOnScreen();
}

}  // namespace

void removeLevelUpSplash() {
    s_SplashHeld = false;
    followTheDialogs(false);
    takeOffScreen();
}

void HudCreationManager::showPlayerLevelUpSplash() {
    if (isSplashShown() || s_SplashHeld) return;
    if (!s_LevelUpDisplay) s_LevelUpDisplay = createSplash();
    showPayout(*s_LevelUpDisplay);
    followTheDialogs(true);
    if (aLoneDialogStands()) {
        s_SplashHeld = true;
        return;
    }
    putOnScreen();
}

}  // namespace driftkin
