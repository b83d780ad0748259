#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"

namespace driftkin {

void registerBreedingWidgets() {
    // A widget, so that the egg dialogs find it and choose its frame.
    WidgetRegistry::add<HudElement>({eggdialogs::kEggPictureSymbol});
}

}  // namespace driftkin
