/*
 * Reduces the outcome of a confirmation to two answers and hands it to the caller's callback.
 */
#include "game/hud/dialog/beasts/breeding/ConfirmationDialogCancelBreed.h"

namespace driftkin {

ConfirmationDialogCancelBreed::ConfirmationDialogCancelBreed(ConfirmationCallback callback,
                                                             const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options) {}

void ConfirmationDialogCancelBreed::sendCallBackInternal() {
    // Any value other than kReturnTypeTrue is sent as kReturnTypeFalse; without a callback nothing
    // is sent.
    if (m_CallbackFunction) m_CallbackFunction(m_ReturnValue == kReturnTypeTrue ? kReturnTypeTrue : kReturnTypeFalse);
}

void ConfirmationDialogCancelBreed::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
