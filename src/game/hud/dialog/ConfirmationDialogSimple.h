#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// A plain question with a title and a text.
class ConfirmationDialogSimple : public ConfirmationDialog {
public:
    ConfirmationDialogSimple(ConfirmationCallback callback, const ConfirmationOptions& options)
        : ConfirmationDialog("ConfirmationDialogMC", kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront,
                             std::move(callback), options) {}
};

}  // namespace driftkin
