#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class HudText;
struct BattleLogRecordVO;

/// Posts a battle of the battle log to the alliance chat with a short message of the player's own.
class ShareReplayMessageDialog : public ConfirmationDialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    static constexpr char kSymbol[] = "SendShareDialogMC";
    static constexpr int kChatMessageCharacterMax = 140;

    ShareReplayMessageDialog(BattleLogRecordVO& replay, ConfirmationCallback callback);
    void start() override;

    /// What would be sent: the text as typed, or nothing while the prompt shows.
    std::string message() const;

protected:
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    void onInputChanged();

    Ref<BattleLogRecordVO> m_Replay;
    Ref<HudText> m_Input;
    Ref<HudText> m_FauxInput;
};

}  // namespace driftkin
