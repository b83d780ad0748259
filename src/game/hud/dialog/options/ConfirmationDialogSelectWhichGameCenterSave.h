#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// The choice between this device's save and the save bound to the game-services account.
class ConfirmationDialogSelectWhichGameCenterSave final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogSelectGameCenter";
    /// Plays the account's save.
    static constexpr char kAccountButton[] = "SelectGameCenterButtonMC";
    /// Keeps the device's save.
    static constexpr char kDeviceButton[] = "SelectLocalButtonMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne;

    ConfirmationDialogSelectWhichGameCenterSave(ConfirmationCallback callback, const ConfirmationOptions& options);

protected:
    void initButtons() override;
    void initClose() override;
    void cleanupInternal() override;
};

}  // namespace driftkin
