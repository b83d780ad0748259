/*
 * Takes a player name through an input field and mirrors it in a second text, which is shown when
 * the input loses focus. Each change updates the copy, its colour and the rules line. Confirming
 * checks the trimmed name again, hands it to the player together with the callback and closes the
 * dialog.
 */
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"

#include "game/hud/common/HudText.h"
#include "game/hud/common/NameRules.h"
#include "game/player/Player.h"
#include "managers/social/GameCenterManager.h"
#include "platform/core/Unicode.h"
#include "platform/display/Events.h"

namespace driftkin {

SetPlayerNameDialog::SetPlayerNameDialog(Callback<void()> callback)
    : Dialog(kSymbol, kFlags), m_Callback(std::move(callback)) {}

void SetPlayerNameDialog::start() {
    Dialog::start();
    m_Input = &child<HudText>(kInput);
    m_FauxInput = &child<HudText>(kFauxInput);
    m_Rules = &child<HudText>(kRules);
    // The character set and the length limit are in place before a known name is filled in, so
    // that forceTextToConform() can apply them to it.
    m_Input->setAllowableCharacterSet(HudText::kCharacterSetNames);
    m_Input->setMaxLength(Player::kMaxNameLength);
    if (const std::string known = GameCenterManager::getPlayerName(); !known.empty()) {
        m_Input->setText(known);
        m_Input->forceTextToConform();
    }
    m_Input->setOnChange([this](Event&) { onInputChanged(); });
    m_Input->textField().addEventListener(display::kEventFocusIn, this, &SetPlayerNameDialog::onFocusIn);
    m_Input->textField().addEventListener(display::kEventFocusOut, this, &SetPlayerNameDialog::onFocusOut);
    // A name is shown as the player typed it, never as markup.
    m_FauxInput->setText(m_Input->getText());
    showCopy(false);
    showWhetherTheNameIsFull();
    m_Input->getDisplay()->setAlpha(0);
    m_ConfirmButton = &bindButton(kConfirmButton, &SetPlayerNameDialog::onConfirm);
}

std::string SetPlayerNameDialog::proposedName() const {
    // Empty until start() has found the input.
    return m_Input ? m_Input->getTrimmedText() : "";
}

void SetPlayerNameDialog::onInputChanged() {
    const std::string trimmed = proposedName();
    m_FauxInput->setText(trimmed);
    // The length counts characters, not bytes, so two Cyrillic letters count as 2 and not 4. The
    // same test in onConfirm() decides whether the name goes out.
    m_FauxInput->setColor(unicode::length(trimmed) >= Player::kMinNameLength ? kValidColor : kInvalidColor);
    showWhetherTheNameIsFull();
}

void SetPlayerNameDialog::showWhetherTheNameIsFull() {
    nameRules::show(*m_Rules, *m_Input, Player::kMaxNameLength, kRulesText);
}

void SetPlayerNameDialog::onFocusIn(Event&) {
    showCopy(false);
    m_Input->getDisplay()->setAlpha(1);
}

void SetPlayerNameDialog::onFocusOut(Event&) {
    showCopy(true);
    // The input is made transparent rather than hidden, and the copy takes its place.
    m_Input->getDisplay()->setAlpha(0);
}

void SetPlayerNameDialog::showCopy(bool shown) {
    m_FauxInput->setVisible(shown);
}

void SetPlayerNameDialog::onConfirm() {
    // The prompt text that the field starts with is no name, and a second click after closing must
    // not send again.
    if (isClosed() || !m_Input || m_Input->textIsStartText()) return;
    const std::string name = proposedName();
    // Too short a name leaves the dialog open for another try.
    if (unicode::length(name) < Player::kMinNameLength) return;
    // Passed on before close(), since cleanup clears m_Callback.
    if (Player::player) Player::player->setPlayerName(name, m_Callback);
    close();
}

void SetPlayerNameDialog::cleanupInternal() {
    // Takes off both focus listeners at once; m_Input is null if the dialog never started.
    if (m_Input) m_Input->textField().removeEventListenersOf(*this);
    m_Callback = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
