#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"

namespace driftkin {

void registerCrystalWidgets() {
    WidgetRegistry::add<CrystalListVerticalCenterSelect>({CrystalListVerticalCenterSelect::kSymbol});
    WidgetRegistry::add<CrystalSelectorInfo>({CrystalSelectorInfo::kSymbol});
    // Binding scopes: each rune of an evolution step, each step's row of runes, and each rune that a purchase lacks, is
    // published on its own.
    WidgetRegistry::add<HudElement>({"RuneEvoHolderMC", "RuneEvoImageMC", "MissingRuneMC"});
}

}  // namespace driftkin
