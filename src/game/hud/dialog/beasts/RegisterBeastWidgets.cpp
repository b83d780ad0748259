#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"

namespace driftkin {

void registerBeastWidgets() {
    WidgetRegistry::add<SelectFirstPetButton>({SelectFirstPetButton::kSymbol});
    WidgetRegistry::add<ButtonElement>({NewPetDialog::kMoreInfoSymbol});
    WidgetRegistry::add<HudElement>({NewPetDialog::kNewBadgeSymbol});
}

}  // namespace driftkin
