/*
 * Asks a question and passes the answer to a callback as the dialog closes. The accept and decline
 * handlers only store a result through answer() and close; the callback itself is run from
 * closeInternal(), so closing by another path also reports whatever m_ReturnValue holds then.
 * Buttons found in the symbol are registered as tutorial targets and taken out again at cleanup.
 */
#include "game/hud/dialog/ConfirmationDialog.h"

#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

ConfirmationDialog::ConfirmationDialog(const std::string& symbol, std::uint32_t flags, ConfirmationCallback callback,
                                       const ConfirmationOptions& options)
    : Dialog(symbol, flags),
      m_CallbackFunction(std::move(callback)),
      m_InfoTitle(options.title),
      m_InfoText(options.info),
      m_EndSoundId(options.sound),
      m_CallBackPet(options.pet),
      m_TargetTile(options.tile),
      m_EggHold(options.eggData),
      m_CrystalHold(options.crystal),
      m_RecipeHold(options.recipe) {}

void ConfirmationDialog::describe(Members<ConfirmationDialog>& m) {
    m.getter("infoTitle", &ConfirmationDialog::infoTitle).getter("infoText", &ConfirmationDialog::infoText);
}

void ConfirmationDialog::start() {
    Dialog::start();
    initButtons();
}

void ConfirmationDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void ConfirmationDialog::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>("OkButtonMC");
    // A symbol may lack this button; the member then stays null, and cleanupInternal() tests for
    // that.
    if (!m_AcceptButton) return;
    m_AcceptButton->surpressMouseEffect();
    m_AcceptButton->addClickFunction(weakly(this, &ConfirmationDialog::onAcceptClick));
    TutorialManager::addTarget(TutorialManager::kTargetConfirmButton, m_AcceptButton->getDisplay());
}

void ConfirmationDialog::initClose() {
    m_DeclineButton = getChildElementByDisplayType<ButtonElement>("CancelButtonMC");
    if (!m_DeclineButton) return;
    m_DeclineButton->addClickFunction(weakly(this, &ConfirmationDialog::onDeclineClick));
    TutorialManager::addTarget(TutorialManager::kTargetCancelConfirmation, m_DeclineButton->getDisplay());
}

void ConfirmationDialog::onAcceptClick() {
    // The sound comes from the options and belongs to accepting; declining plays none here.
    if (m_EndSoundId != ButtonElement::kNoSound) SoundManager::playById(m_EndSoundId);
    answer(kReturnTypeTrue);
}

void ConfirmationDialog::onDeclineClick() {
    answer(kReturnTypeFalse);
}

void ConfirmationDialog::onAndroidBackButton() {
    // Without a cancel button the question has only one answer, so the back button accepts; with
    // one, it declines.
    m_DeclineButton ? onDeclineClick() : onAcceptClick();
}

void ConfirmationDialog::answer(DialogResult result) {
    // Stored before close(), because closeInternal() hands m_ReturnValue to the callback.
    m_ReturnValue = result;
    close();
}

void ConfirmationDialog::closeInternal() {
    // Has to come before the callback is cleared, or the answer would reach nobody.
    sendCallBackInternal();
    // It holds its receiver, which may in turn hold this dialog.
    m_CallbackFunction = nullptr;
    Dialog::closeInternal();
}

void ConfirmationDialog::sendCallBackInternal() {
    if (m_CallbackFunction) m_CallbackFunction(m_ReturnValue);
}

void ConfirmationDialog::cleanupInternal() {
    // Only this dialog's own buttons: a question queued behind it has registered its buttons under the same names.
    if (m_AcceptButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetConfirmButton, m_AcceptButton->getDisplay());
    }
    if (m_DeclineButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetCancelConfirmation, m_DeclineButton->getDisplay());
    }
    Dialog::cleanupInternal();
}

}  // namespace driftkin
