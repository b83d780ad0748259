#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// The dialog of the developer player selection; it has no display of its own.
class DebugPlayerSelectDialog : public Dialog {
public:
    DebugPlayerSelectDialog();
};

}  // namespace driftkin
