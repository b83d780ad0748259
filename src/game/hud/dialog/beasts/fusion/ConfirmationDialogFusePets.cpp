/*
 * Holds both beasts of a planned fusion while the player is asked, and reports the answer through
 * the callback as a plain yes or no.
 */
#include "game/hud/dialog/beasts/fusion/ConfirmationDialogFusePets.h"

namespace driftkin {

ConfirmationDialogFusePets::ConfirmationDialogFusePets(ConfirmationCallback callback,
                                                       const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options), m_SecondCallBackPet(options.secondPet) {
    m_CallBackDialog = options.fromDialog;
}

void ConfirmationDialogFusePets::sendCallBackInternal() {
    // Every result but kReturnTypeTrue is passed on as kReturnTypeFalse, so the receiver has two
    // cases to handle.
    if (m_CallbackFunction) m_CallbackFunction(m_ReturnValue == kReturnTypeTrue ? kReturnTypeTrue : kReturnTypeFalse);
}

void ConfirmationDialogFusePets::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
