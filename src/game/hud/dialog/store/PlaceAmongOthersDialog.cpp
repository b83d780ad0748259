/*
 * Sets up a confirmation dialog with two buttons of its own in place of the usual ones. The
 * constructor hands texts, flags and callback to ConfirmationDialog, and the two overrides connect
 * the buttons to its accept and decline handlers.
 */
#include "game/hud/dialog/store/PlaceAmongOthersDialog.h"

#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

// The advice on making room is asked for while the dialog is being built, together with the
// building's name.
PlaceAmongOthersDialog::PlaceAmongOthersDialog(ConfirmationCallback callback, const std::string& buildingName)
    : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront, std::move(callback),
                         {.title = LocalizationManager::msg("store_no_clear_spot_title"),
                          .info = LocalizationManager::msg("store_no_clear_spot_info",
                                                           ValueList{buildingName, StoreManager::roomAdvice()})}) {}

void PlaceAmongOthersDialog::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kPlaceButton);
    // Without the button in the artwork, neither the click handler nor the tutorial target is set.
    if (!m_AcceptButton) return;
    m_AcceptButton->surpressMouseEffect();
    m_AcceptButton->addClickFunction(weakly(this, &PlaceAmongOthersDialog::onAcceptClick));
    TutorialManager::addTarget(TutorialManager::kTargetConfirmButton, m_AcceptButton->getDisplay());
}

void PlaceAmongOthersDialog::initClose() {
    // Cancel is the decline, and the back key answers as it does.
    m_DeclineButton = getChildElementByDisplayType<ButtonElement>(kCancelButton);
    // As with the accept button, a missing child leaves m_DeclineButton null and registers
    // nothing.
    if (!m_DeclineButton) return;
    m_DeclineButton->addClickFunction(weakly(this, &PlaceAmongOthersDialog::onDeclineClick));
    TutorialManager::addTarget(TutorialManager::kTargetCancelConfirmation, m_DeclineButton->getDisplay());
}

}  // namespace driftkin
