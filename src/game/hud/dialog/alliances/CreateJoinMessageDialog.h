#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class HudText;

/// The short message that goes with a request to join an alliance. Its callback gets the answer and the message,
/// once, as the dialog closes.
class CreateJoinMessageDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "CreateJoinMessageDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    static constexpr char kInput[] = "input";
    static constexpr int kChatMessageCharacterMax = 120;
    /// What the input shows until the player types.
    static constexpr char kStartText[] = "enter_text";

    explicit CreateJoinMessageDialog(TextInputCallback callback);
    void start() override;

    HudText& input() const;
    const std::string& message() const { return m_Message; }

protected:
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void onInputChanged();

    TextInputCallback m_TextCallback;
    std::string m_Message;
};

}  // namespace driftkin
