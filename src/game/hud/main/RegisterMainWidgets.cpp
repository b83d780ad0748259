#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"

namespace driftkin {

void registerMainWidgets() {
    // The main HUD finds this group by its symbol, and shows or hides it.
    WidgetRegistry::add<HudElement>({"ChatButtonOnlyMC"});
}

}  // namespace driftkin
