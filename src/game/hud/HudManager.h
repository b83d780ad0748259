#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Turns UI symbols into widgets, and holds the redraw queue and the screen-transition curtain.
class HudManager {
public:
    /// Redraws the widgets that are queued for it.
    static void update();
};

}  // namespace driftkin
