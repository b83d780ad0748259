#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks whether to leave the app, when the back key has nothing else to do.
class ConfirmationDialogExitAndroid final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide | kDialogFlagLoading;

    ConfirmationDialogExitAndroid(ConfirmationCallback callback, const ConfirmationOptions& options)
        : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options) {}
};

}  // namespace driftkin
