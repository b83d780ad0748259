/*
 * Collects a short message and posts a battle record with it when the dialog ends with a true
 * result. The confirm button and the end of text input both lead to the inherited accept handler,
 * and the sending itself waits for sendCallBackInternal().
 */
#include "game/hud/dialog/raids/ShareReplayMessageDialog.h"

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/raids/BattleLogRecordVO.h"

namespace driftkin {
namespace {

constexpr char kInput[] = "input";
constexpr char kFauxInput[] = "fauxInput";
constexpr char kConfirmButton[] = "ConfirmButtonMC";

}  // namespace

ShareReplayMessageDialog::ShareReplayMessageDialog(BattleLogRecordVO& replay, ConfirmationCallback callback)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback)), m_Replay(&replay) {}

void ShareReplayMessageDialog::start() {
    ConfirmationDialog::start();
    m_Input = &child<HudText>(kInput);
    m_FauxInput = &child<HudText>(kFauxInput);
    m_Input->setMaxLength(kChatMessageCharacterMax);
    m_Input->setOnDoneInput(weakly(this, &ShareReplayMessageDialog::onAcceptClick));
    m_Input->setOnChange(weakly(this, &ShareReplayMessageDialog::onInputChanged));
    m_FauxInput->setText(m_Input->getText());
    m_FauxInput->setVisible(false);
    bindButton(kConfirmButton, &ShareReplayMessageDialog::onAcceptClick);
}

void ShareReplayMessageDialog::onInputChanged() {
    // The second field follows each change with the trimmed text, whereas message() returns the
    // text untrimmed.
    if (m_Input && m_FauxInput) m_FauxInput->setText(m_Input->getTrimmedText());
}

std::string ShareReplayMessageDialog::message() const {
    // An untouched prompt counts as no message, so the replay then goes out with an empty text.
    if (!m_Input || m_Input->textIsStartText()) return "";
    return m_Input->getText();
}

void ShareReplayMessageDialog::sendCallBackInternal() {
    // The message is read from the input field, so this has to run before cleanupInternal() drops
    // that field.
    if (m_ReturnValue == kReturnTypeTrue && m_Replay) AllianceManager::sendReplay(message(), *m_Replay);
    ConfirmationDialog::sendCallBackInternal();
}

void ShareReplayMessageDialog::cleanupInternal() {
    m_Input = nullptr;
    m_FauxInput = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
