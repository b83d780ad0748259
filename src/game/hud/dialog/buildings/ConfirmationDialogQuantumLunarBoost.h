#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks whether to start the lunar booster's overdrive for its price in stargems. Accepting answers (1) to a callback
/// to which the opener binds the booster; declining answers nothing. It leaves paying to its opener.
class ConfirmationDialogQuantumLunarBoost final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "InsufficientFundsLunarDialogMC";
    static constexpr char kAcceptSymbol[] = "PurchaseRemainingLunarButtonMC";

    ConfirmationDialogQuantumLunarBoost(ConfirmationCallback callback, const ConfirmationOptions& options);
    static void describe(Members<ConfirmationDialogQuantumLunarBoost>& m);

    /// The price of one overdrive.
    int remainingLunarToStargems() const;

protected:
    void initButtons() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;
};

}  // namespace driftkin
