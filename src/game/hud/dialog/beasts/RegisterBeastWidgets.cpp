#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"

namespace driftkin {

void registerBeastWidgets() {
    WidgetRegistry::add<SelectFirstPetButton>({SelectFirstPetButton::kSymbol});
}

}  // namespace driftkin
