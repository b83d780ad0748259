#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

void registerMainWidgets() {
    WidgetRegistry::add<ButtonElement>({"AchievementsButtonMC", "ShopButtonMC", "AttackButtonMC", "OptionsButtonMC"});
    // The main HUD finds these groups by their symbols, and redraws, shows or hides them.
    WidgetRegistry::add<HudElement>(
        {"CoinBarMC", "DustBarMC", "FuelBarMC", "StarGemBarMC", "ChatButtonOnlyMC", "ChatWindowDialogMC"});
}

}  // namespace driftkin
