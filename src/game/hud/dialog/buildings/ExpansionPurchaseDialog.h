#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

struct StoreItemVO;

/// Asks whether to buy an island expansion, and sends the player to buy the missing lunar first. It does not pay:
/// its opener buys the item once it answers 1.
class ExpansionPurchaseDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ExpansionPurchaseDialogMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    ExpansionPurchaseDialog(ConfirmationCallback callback, const ConfirmationOptions& options);
    static void describe(Members<ExpansionPurchaseDialog>& m);

protected:
    void initButtons() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void onAcceptClick() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void onRetryAccept(DialogResult result);
    Ref<StoreItemVO> storeItem() const;

    int m_StoreItemId = -1;
};

}  // namespace driftkin
