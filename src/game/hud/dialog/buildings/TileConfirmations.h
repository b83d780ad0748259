#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

// The two plain questions of the tile action bar about a tile: selling it, and cancelling its upgrade. Each answers
// its callback, to which the opener binds the tile, with 1 after accept and 0 after decline.

namespace driftkin {

/// Asks whether to sell a decoration.
class ConfirmationDialogSellTile final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";

    ConfirmationDialogSellTile(ConfirmationCallback callback, const ConfirmationOptions& options)
        : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground, std::move(callback), options) {}
};

/// Asks whether to cancel a running upgrade or repair.
class ConfirmationDialogCancelUpgrade final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";

    ConfirmationDialogCancelUpgrade(ConfirmationCallback callback, const ConfirmationOptions& options)
        : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground, std::move(callback), options) {}
};

}  // namespace driftkin
