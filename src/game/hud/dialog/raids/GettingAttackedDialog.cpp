/*
 * Shows a countdown to m_EndTime, worked out anew on each frame between start() and
 * cleanupInternal(). Because the end is read every frame, a value given to updateEndTime() takes
 * effect without a restart.
 */
#include "game/hud/dialog/raids/GettingAttackedDialog.h"

#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Stage.h"

namespace driftkin {

GettingAttackedDialog::GettingAttackedDialog()
    : Dialog(kSymbol, kDialogFlagOnlyShowThisOne | kDialogFlagAlwaysInFront) {
    m_BackdropAlpha = 1;
}

void GettingAttackedDialog::start() {
    Dialog::start();
    Globals::nativeStage->addEventListener(Event::ENTER_FRAME, this, &GettingAttackedDialog::onFrame);
}

void GettingAttackedDialog::onFrame() {
    // Once the end has passed the difference is negative, and the countdown stays at 0.
    const int secondsLeft = std::max(0, toInt(TimeManager::timeUntilSTS(m_EndTime)));
    // The first frame shows the text even when no time is left.
    if (secondsLeft == m_TimeUntilCache && !child<HudText>("body").getText().empty()) return;
    m_TimeUntilCache = secondsLeft;
    child<HudText>("body").setText(LocalizationManager::msg(kMessageKey, {TimeManager::secsToString(secondsLeft)}));
}

void GettingAttackedDialog::cleanupInternal() {
    // Takes off the listener that start() put on the stage, with the same event, object and
    // method.
    Globals::nativeStage->removeEventListener(Event::ENTER_FRAME, this, &GettingAttackedDialog::onFrame);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
