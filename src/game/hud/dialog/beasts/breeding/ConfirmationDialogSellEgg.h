#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks before an egg is sold. The caller sells: its callback gets 1 when the player accepted and 0 otherwise.
class ConfirmationDialogSellEgg final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmSellEggDialogMC";
    static constexpr char kSellButton[] = "SellEggDialogButtonMC";
    static constexpr char kNoThanksButton[] = "NoThanksDialogButtonMC";
    static constexpr std::uint32_t kFlags = kDialogFlagOnlyShowThisOne | kDialogFlagHaveBlackBackground;

    /// Reads "title", "info", "fromDialog" and "eggData" of the options.
    ConfirmationDialogSellEgg(ConfirmationCallback callback, const ConfirmationOptions& options);

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void initClose() override;
    void cleanupInternal() override;
    void setDialogFlags() override;
};

}  // namespace driftkin
