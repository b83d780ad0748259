#include "game/hud/RegisterWidgets.h"

namespace driftkin {

void registerWidgets() {
    registerButtonWidgets();
    registerCommonWidgets();
}

}  // namespace driftkin
