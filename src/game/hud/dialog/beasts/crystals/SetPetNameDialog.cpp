/*
 * Lets the player type a beast's name into an input that stays transparent until it has focus,
 * while a second text shows the trimmed name in its place. start() fills both from the name the
 * beast has now and adds the listeners; change and focus events then keep the two texts and the
 * rules line in step. sendCallBackInternal() hands the result and the trimmed name to the
 * callback, at most once.
 */
#include "game/hud/dialog/beasts/crystals/SetPetNameDialog.h"

#include "engine/objects/Pet.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/NameRules.h"
#include "generated/io2/PetSaveData.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/scene/Events.h"

namespace driftkin {

SetPetNameDialog::SetPetNameDialog(TextInputCallback callback, const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, nullptr, options),
      m_TextCallback(std::move(callback)),
      m_TargetPet(options.pet) {}

void SetPetNameDialog::start() {
    ConfirmationDialog::start();
    m_Input = &child<HudText>(kInput);
    m_FauxInput = &child<HudText>(kFauxInput);
    m_Rules = &child<HudText>(kRules);
    m_Input->setMaxLength(kMaxNameLength);
    m_Input->setAllowableCharacterSet(HudText::kCharacterSetNames);
    // A name in the save record wins; petName() fills in when there is no record or its name is
    // empty. m_StartName keeps the choice, so that the focus handlers can clear it and bring it
    // back.
    if (m_TargetPet) {
        const auto record = m_TargetPet->getSaveData();
        m_StartName = record && !record->getName().empty() ? record->getName() : m_TargetPet->petName();
        m_Input->setText(m_StartName);
    }
    m_Input->setOnChange(weakly(this, &SetPetNameDialog::onInputChanged));
    m_Input->textField().addEventListener(display::kEventFocusIn, this, &SetPetNameDialog::onFocusIn);
    m_Input->textField().addEventListener(display::kEventFocusOut, this, &SetPetNameDialog::onFocusOut);
    // Transparent rather than invisible, because the input itself must still take the focus that
    // calls onFocusIn().
    m_Input->getDisplay()->setAlpha(0);
    // The player's name is shown as typed, never read as markup. Until the field is tapped its copy shows the name
    // that the beast has now.
    m_FauxInput->setText(m_Input->getText());
    m_FauxInput->setVisible(true);
    showWhetherTheNameIsFull();
    if (Globals::s_DeviceType == Globals::kDeviceTypeAndroid) {
        // This listener sits on the application, not on the dialog, so it has to be taken off by
        // hand; m_ListensForKeys tells removeAndroidKeyHandler() whether there is one.
        Application::current().addEventListener(scene::KeyboardEvent::kKeyDown, this,
                                                &SetPetNameDialog::onAndroidKeyDown);
        m_ListensForKeys = true;
    }
}

void SetPetNameDialog::initButtons() {
    m_AcceptButton = &bindButton(kConfirmButton, &SetPetNameDialog::onAcceptClick);
}

void SetPetNameDialog::onInputChanged() {
    m_FauxInput->setText(m_Input->getTrimmedText());
    showWhetherTheNameIsFull();
}

void SetPetNameDialog::showWhetherTheNameIsFull() {
    nameRules::show(*m_Rules, *m_Input, kMaxNameLength, kRulesText);
}

void SetPetNameDialog::onFocusIn(Event&) {
    // The field has no selection to type over, so the name as it stands gives way to what is typed; leaving the
    // field with nothing typed brings it back.
    if (!m_StartName.empty() && m_Input->getText() == m_StartName) m_Input->setText("");
    showWhetherTheNameIsFull();
    m_FauxInput->setVisible(false);
    m_Input->getDisplay()->setAlpha(1);
}

void SetPetNameDialog::onFocusOut(Event&) {
    // An empty field is filled before its text is copied, so the copy shows the old name again and
    // not a blank.
    if (m_Input->getText().empty()) m_Input->setText(m_StartName);
    showWhetherTheNameIsFull();
    m_FauxInput->setText(m_Input->getTrimmedText());
    m_FauxInput->setVisible(true);
    m_Input->getDisplay()->setAlpha(0);
}

void SetPetNameDialog::onAndroidKeyDown(scene::KeyboardEvent& event) {
    Debug::log("Registered Android Key Press: " + std::to_string(event.key.keyCode) + ", we're looking for " +
               std::to_string(kEnterKeyCode));
    if (event.key.keyCode == kEnterKeyCode && !isClosed()) onAcceptClick();
}

void SetPetNameDialog::sendCallBackInternal() {
    // It holds its receiver, which may in turn hold this dialog.
    const TextInputCallback callback = std::exchange(m_TextCallback, nullptr);
    // The callback was taken out above, so a second call ends here, as does a call before start()
    // has set m_Input.
    if (!callback || !m_Input || m_Input->textIsStartText()) return;
    const std::string name = m_Input->getTrimmedText();
    // A name of nothing but white space is empty once trimmed, and then the callback is not called
    // at all.
    if (!name.empty()) callback(m_ReturnValue, name);
}

void SetPetNameDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void SetPetNameDialog::removeAndroidKeyHandler() {
    if (!m_ListensForKeys) return;
    Application::current().removeEventListener(scene::KeyboardEvent::kKeyDown, this,
                                               &SetPetNameDialog::onAndroidKeyDown);
    m_ListensForKeys = false;
}

void SetPetNameDialog::cleanupInternal() {
    // m_Input is still null if start() never ran.
    if (m_Input) m_Input->textField().removeEventListenersOf(*this);
    removeAndroidKeyHandler();
    m_TextCallback = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
