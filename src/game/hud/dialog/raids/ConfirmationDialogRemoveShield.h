#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Warns that raiding another player ends the player's own shield. Answers 1 to go on and 0 to stay.
class ConfirmationDialogRemoveShield : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogRemoveShieldMC";

    /// Takes the title and the text from the options, as the caller localized them.
    ConfirmationDialogRemoveShield(ConfirmationCallback callback, const ConfirmationOptions& options)
        : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront, std::move(callback),
                             options) {}
};

}  // namespace driftkin
