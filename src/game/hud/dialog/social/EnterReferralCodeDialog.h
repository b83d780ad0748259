#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class HudText;

/// Offers a new player, once the tutorial is over, to name the code of the player who brought them into the game.
/// A code the server accepts closes it with a word of thanks; a refused one asks again. Closing it shuts the offer
/// for good.
class EnterReferralCodeDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "EnterReferralCodeDialogMC";
    static constexpr char kConfirmButton[] = "ConfirmButtonMC";
    static constexpr char kInput[] = "input";
    /// A copy of the input, shown while the input does not have the focus.
    static constexpr char kFauxInput[] = "fauxInput";
    static constexpr char kPrompt[] = "referralCodePrompt";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    explicit EnterReferralCodeDialog(Callback<void()> callback = {});
    void start() override;

    /// Only digits and spaces, and at most as many digits as a code has.
    static bool looksLikeACode(const std::string& text);
    HudText& input() const { return *m_Input; }
    HudText& fauxInput() const { return *m_FauxInput; }

protected:
    void onCloseClick() override;
    void cleanupInternal() override;

private:
    void onConfirm();
    void onAnswer(std::int64_t referringPlayerId, const std::string& referringPlayerName);
    void onInputChanged();
    void onFocusIn(Event& event);
    void onFocusOut(Event& event);

    Callback<void()> m_Callback;
    Ref<HudText> m_Input;
    Ref<HudText> m_FauxInput;
};

}  // namespace driftkin
