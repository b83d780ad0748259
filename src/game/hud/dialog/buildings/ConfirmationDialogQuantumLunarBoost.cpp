/*
 * Sells a boost of the target building for the price that QuantumManager asks, which the symbol
 * reads through the remainingLunarToStargems getter, and passes on the player's answer only when
 * it is a yes.
 */
#include "game/hud/dialog/buildings/ConfirmationDialogQuantumLunarBoost.h"

#include "engine/objects/Tile.h"
#include "managers/buildings/QuantumManager.h"

namespace driftkin {

ConfirmationDialogQuantumLunarBoost::ConfirmationDialogQuantumLunarBoost(ConfirmationCallback callback,
                                                                         const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground, std::move(callback), options) {}

void ConfirmationDialogQuantumLunarBoost::describe(Members<ConfirmationDialogQuantumLunarBoost>& m) {
    m.include<ConfirmationDialog>().getter("remainingLunarToStargems",
                                           &ConfirmationDialogQuantumLunarBoost::remainingLunarToStargems);
}

int ConfirmationDialogQuantumLunarBoost::remainingLunarToStargems() const {
    // Without a building the price reads 0, so the getter can be called at any time.
    return m_TargetTile ? QuantumManager::getCost(*m_TargetTile) : 0;
}

void ConfirmationDialogQuantumLunarBoost::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kAcceptSymbol);
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction(weakly(this, &ConfirmationDialogQuantumLunarBoost::onAcceptClick));
}

void ConfirmationDialogQuantumLunarBoost::sendCallBackInternal() {
    // The filter sits here and not in the button handler, so it holds for whatever way the dialog
    // was closed with another answer.
    if (m_ReturnValue == kReturnTypeTrue) ConfirmationDialog::sendCallBackInternal();
}

void ConfirmationDialogQuantumLunarBoost::cleanupInternal() {
    // The button is null when the symbol has no child of kAcceptSymbol.
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
