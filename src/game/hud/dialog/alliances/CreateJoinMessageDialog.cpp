/*
 * Keeps a trimmed copy of the input as the player types and passes it on with the answer. The base
 * class is given no callback of its own; the override of sendCallBackInternal calls the one that
 * also takes text.
 */
#include "game/hud/dialog/alliances/CreateJoinMessageDialog.h"

#include "game/hud/common/HudText.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {

CreateJoinMessageDialog::CreateJoinMessageDialog(TextInputCallback callback)
    : ConfirmationDialog(kSymbol, kFlags, nullptr), m_TextCallback(std::move(callback)) {}

void CreateJoinMessageDialog::start() {
    ConfirmationDialog::start();
    // An untouched dialog therefore hands over the localized start text, not an empty string, and
    // the receiver has to recognise it, as MyAlliancePanel::sendJoinRequest does.
    m_Message = LocalizationManager::msg(kStartText);
    HudText& text = input();
    text.setAllowableCharacterSet(HudText::kCharacterSetDefault);
    text.setMaxLength(kChatMessageCharacterMax);
    text.setOnChange(weakly(this, &CreateJoinMessageDialog::onInputChanged));
}

HudText& CreateJoinMessageDialog::input() const {
    return child<HudText>(kInput);
}

void CreateJoinMessageDialog::onInputChanged() {
    m_Message = input().getTrimmedText();
}

void CreateJoinMessageDialog::sendCallBackInternal() {
    // It holds its receiver, which may in turn hold this dialog.
    if (const TextInputCallback callback = std::exchange(m_TextCallback, nullptr)) callback(m_ReturnValue, m_Message);
}

void CreateJoinMessageDialog::cleanupInternal() {
    if (const auto text = findChild<HudText>(kInput)) text->setOnChange(nullptr);
    // Lets go of a callback that was never sent, and with it the receiver it holds.
    m_TextCallback = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
