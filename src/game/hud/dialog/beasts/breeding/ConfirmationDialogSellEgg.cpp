/*
 * Asks the sale question for one egg by filling in the hooks of ConfirmationDialog: the egg is
 * published first, then two buttons are bound to the accept and decline handlers. No egg is sold
 * here.
 */
#include "game/hud/dialog/beasts/breeding/ConfirmationDialogSellEgg.h"

#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "managers/beasts/EggDataVO.h"

namespace driftkin {

ConfirmationDialogSellEgg::ConfirmationDialogSellEgg(ConfirmationCallback callback, const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options) {
    m_CallBackDialog = options.fromDialog;
}

void ConfirmationDialogSellEgg::initVariablesInternal() {
    // The egg may be absent; the dialog then opens without egg bindings. Publishing comes first so
    // that the base's own setup already finds the values.
    if (m_EggHold) eggdialogs::publishEgg(*this, *m_EggHold);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSellEgg::initButtons() {
    m_AcceptButton = &bindButton(kSellButton, &ConfirmationDialogSellEgg::onAcceptClick);
}

void ConfirmationDialogSellEgg::initClose() {
    m_DeclineButton = &bindButton(kNoThanksButton, &ConfirmationDialogSellEgg::onDeclineClick);
}

void ConfirmationDialogSellEgg::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void ConfirmationDialogSellEgg::cleanupInternal() {
    // The base would withdraw tutorial targets that these buttons never took.
    m_AcceptButton = nullptr;
    m_DeclineButton = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
