#include "game/hud/RegisterWidgets.h"

namespace driftkin {

void registerWidgets() {
    registerButtonWidgets();
    registerCommonWidgets();
    registerMainWidgets();
    registerBeastWidgets();
}

}  // namespace driftkin
