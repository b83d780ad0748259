/*
 * Maps a choice between two saves onto the accept and decline answers of ConfirmationDialog: the
 * account button runs onAcceptClick, the device button onDeclineClick. Both buttons are looked up
 * by name, and one that is null is skipped when binding and when cleaning up.
 */
#include "game/hud/dialog/options/ConfirmationDialogSelectWhichGameCenterSave.h"

namespace driftkin {

ConfirmationDialogSelectWhichGameCenterSave::ConfirmationDialogSelectWhichGameCenterSave(
    ConfirmationCallback callback, const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options) {}

// Neither button is a tutorial target, and the accept button keeps its sound.
void ConfirmationDialogSelectWhichGameCenterSave::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kAccountButton);
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction(weakly(this, &ConfirmationDialogSelectWhichGameCenterSave::onAcceptClick));
}

void ConfirmationDialogSelectWhichGameCenterSave::initClose() {
    m_DeclineButton = getChildElementByDisplayType<ButtonElement>(kDeviceButton);
    if (m_DeclineButton)
        m_DeclineButton->addClickFunction(weakly(this, &ConfirmationDialogSelectWhichGameCenterSave::onDeclineClick));
}

void ConfirmationDialogSelectWhichGameCenterSave::cleanupInternal() {
    // The click functions come off while the members still hold the buttons; after the two
    // assignments below they could no longer be reached from here.
    for (const auto& button : {m_AcceptButton, m_DeclineButton}) {
        if (button) button->removeClickFunction();
    }
    m_AcceptButton = nullptr;
    m_DeclineButton = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
