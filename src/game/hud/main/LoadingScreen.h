#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// Covers start-up and reconnection. It is a dialog that is never queued.
class LoadingScreen : public Dialog {
public:
    LoadingScreen();

    virtual bool isDone() const { return true; }
    /// Redraws the whole tree at once, parents first.
    void frameUpdateDisplayRecursive();
};

}  // namespace driftkin
