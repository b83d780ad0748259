#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// Blocks the screen while the game waits for the server. Only its owner can close it.
class CourtesyLoadingDialog : public Dialog {
public:
    CourtesyLoadingDialog()
        : Dialog("CourtesyLoadingDialogMC", kDialogFlagLoading | kDialogFlagAlwaysInFront |
                                                kDialogFlagHaveBlackBackground | kDialogFlagNeverHide) {}

    void onAndroidBackButton() override {}
};

}  // namespace driftkin
