#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"

namespace driftkin {

void registerMainWidgets() {
    // The main HUD finds these groups by their symbols, and redraws, shows or hides them.
    WidgetRegistry::add<HudElement>({"ChatButtonOnlyMC", "ChatWindowDialogMC"});
}

}  // namespace driftkin
