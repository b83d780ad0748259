/*
 * Runs the dialog in which a player types a referral code, and carries the code from the text
 * field to ReferralManager and the answer back to the screen. Two texts act as one field: each
 * change is copied from the real input to its double, and the focus events swap which of them can
 * be seen. Confirming sends the code and leaves the dialog open until the answer arrives. Cleanup
 * runs the creator's callback, whichever way the dialog was closed.
 */
#include "game/hud/dialog/social/EnterReferralCodeDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/ReferralManager.h"
#include "platform/display/Events.h"

namespace driftkin {

EnterReferralCodeDialog::EnterReferralCodeDialog(Callback<void()> callback)
    : Dialog(kSymbol, kFlags), m_Callback(std::move(callback)) {}

void EnterReferralCodeDialog::start() {
    Dialog::start();
    m_Input = &child<HudText>(kInput);
    m_FauxInput = &child<HudText>(kFauxInput);
    m_Input->setAllowableCharacterSet(HudText::kCharacterSetNumeric + HudText::kCharacterSetWhitespace);
    m_Input->setMaxLength(ReferralManager::kFormattedCodeLength);
    m_Input->setOnChange([this](Event&) { onInputChanged(); });
    m_Input->textField().addEventListener(display::kEventFocusIn, this, &EnterReferralCodeDialog::onFocusIn);
    m_Input->textField().addEventListener(display::kEventFocusOut, this, &EnterReferralCodeDialog::onFocusOut);
    m_FauxInput->setText(m_Input->getText());
    m_FauxInput->setVisible(false);
    m_Input->getDisplay()->setAlpha(0);
    bindButton(kConfirmButton, &EnterReferralCodeDialog::onConfirm);
}

// Judges text that is still being typed, so a short or empty entry passes: "12 34" counts four
// digits, while "12a" fails at the letter whatever its length.
bool EnterReferralCodeDialog::looksLikeACode(const std::string& text) {
    int digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c != ' ') {
            return false;
        }
    }
    return digits <= ReferralManager::kCodeLength;
}

void EnterReferralCodeDialog::onInputChanged() {
    const std::string text = m_Input->getText();
    m_FauxInput->setText(text);
    const bool valid = looksLikeACode(text);
    // Both texts get the same verdict, since either may be the visible one when the focus moves.
    m_Input->setValidFormat(valid);
    m_FauxInput->setValidFormat(valid);
}

void EnterReferralCodeDialog::onFocusIn(Event&) {
    m_FauxInput->setVisible(false);
    m_Input->getDisplay()->setAlpha(1);
}

void EnterReferralCodeDialog::onFocusOut(Event&) {
    m_FauxInput->setVisible(true);
    m_Input->getDisplay()->setAlpha(0);
}

void EnterReferralCodeDialog::onConfirm() {
    // The start text is only a prompt to type, so it must not be sent as a code.
    if (isClosed() || !m_Input || m_Input->textIsStartText()) return;
    const std::string code = m_Input->getTrimmedText();
    if (code.empty()) return;
    ReferralManager::addReferral(code, completion(this, &EnterReferralCodeDialog::onAnswer));
}

void EnterReferralCodeDialog::onAnswer(std::int64_t referringPlayerId, const std::string& referringPlayerName) {
    // The answer comes later, when the player may already have closed the dialog.
    if (isClosed()) return;
    // An id of zero or less means that no referring player was found; the dialog stays open for
    // another try.
    if (referringPlayerId <= 0) {
        child<HudText>(kPrompt).setText(LocalizationManager::msg("referral_code_invalid"));
        return;
    }
    HudCreationManager::infoDialog(LocalizationManager::msg("referral_code_title"),
                                   LocalizationManager::msg("referral_code_success", ValueList{referringPlayerName}));
    close();
}

void EnterReferralCodeDialog::onCloseClick() {
    if (Player::player && Player::player->getReferralWindowOpen()) Player::player->setReferralWindowClosed();
    close();
}

void EnterReferralCodeDialog::cleanupInternal() {
    // The input is missing if cleanup comes before start() has looked it up.
    if (m_Input) m_Input->textField().removeEventListenersOf(*this);
    // The member is emptied before the call, so the callback runs at most once even if it leads
    // back into cleanup.
    if (auto callback = std::exchange(m_Callback, nullptr)) callback();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
