#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class HudText;

/// Asks for the public name that other players see. Confirming a name of at least two letters sends it to the server
/// and closes; the waiting step runs only once the server has accepted it.
class SetPlayerNameDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "SetPlayerNameDialogMC";
    static constexpr char kConfirmButton[] = "ConfirmButtonMC";
    static constexpr char kInput[] = "input";
    /// A copy of the input, shown while the input does not have the focus.
    static constexpr char kFauxInput[] = "fauxInput";
    /// The line under the field that says what a name may hold, and says so again once the name is full.
    static constexpr char kRules[] = "rules";
    static constexpr char kRulesText[] = "set_player_name_rules";
    static constexpr std::uint32_t kValidColor = 0xFFFFFF;
    static constexpr std::uint32_t kInvalidColor = 0xFF0000;
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    explicit SetPlayerNameDialog(Callback<void()> callback);
    void start() override;

    /// What confirm would send: the input without white space at either end.
    std::string proposedName() const;
    HudText& input() const { return *m_Input; }
    HudText& fauxInput() const { return *m_FauxInput; }
    HudText& rules() const { return *m_Rules; }

protected:
    void cleanupInternal() override;

private:
    void onConfirm();
    void onInputChanged();
    void onFocusIn(Event& event);
    void onFocusOut(Event& event);
    void showCopy(bool shown);
    void showWhetherTheNameIsFull();

    Callback<void()> m_Callback;
    Ref<ButtonElement> m_ConfirmButton;
    Ref<HudText> m_Input;
    Ref<HudText> m_FauxInput;
    Ref<HudText> m_Rules;
};

}  // namespace driftkin
