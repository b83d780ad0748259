#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// The end-of-battle form of the choice for a battle egg. It answers 1 when the egg was sold, 0 when the player chose
/// to incubate it (the caller incubates), and 4 when it was closed without a choice.
class DealWithBattleEggDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "NewEggFromBattleDialogMC";
    static constexpr char kSellButton[] = "SellDialogButtonMC";
    static constexpr char kCloseButton[] = "CancelButtonMC";
    static constexpr char kSendToCargoButton[] = "SendToCargoButtonMC";
    static constexpr char kInfoText[] = "eggInfo";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    DealWithBattleEggDialog(EggDataVO& egg, const std::string& source, ConfirmationCallback callback);
    void onAndroidBackButton() override;

    void onSaleAnswer(DialogResult result);

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void initClose() override;
    void onAcceptClick() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;
};

}  // namespace driftkin
