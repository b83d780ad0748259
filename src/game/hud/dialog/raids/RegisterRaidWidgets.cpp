#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

void registerRaidWidgets() {
    WidgetRegistry::add<ButtonElement>({"PvpSearchButtonMC"});
}

}  // namespace driftkin
