#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/buildings/CraftingItemDialogButton.h"

namespace driftkin {

void registerBuildingWidgets() {
    WidgetRegistry::add<CraftingItemDialogButton>({CraftingItemDialogButton::kSymbol});
    WidgetRegistry::add<ButtonElement>({"CraftItemInfoButtonMC"});
    // The beasts of a building's card, each a scope of its own for the beast published to it.
    WidgetRegistry::add<HudElement>({"BuildingCardPetMC", "BuildingCardParentMC"});
}

}  // namespace driftkin
