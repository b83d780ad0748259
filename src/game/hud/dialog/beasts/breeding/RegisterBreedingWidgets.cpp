#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/beasts/bestiary/BeastJournalIcon.h"
#include "game/hud/dialog/beasts/bestiary/BeastTypesScrollList.h"
#include "game/hud/dialog/beasts/bestiary/BeastsByType.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/hud/dialog/beasts/fusion/ResultsDialogFusePets.h"

namespace driftkin {

void registerBreedingWidgets() {
    // A widget, so that the egg dialogs find it and choose its frame.
    WidgetRegistry::add<HudElement>({eggdialogs::kEggPictureSymbol});
    WidgetRegistry::add<BeastTypesScrollList>({BeastTypesScrollList::kSymbol});
    WidgetRegistry::add<BeastsByType>({BeastsByType::kSymbol});
    WidgetRegistry::add<BeastJournalIcon>({BeastJournalIcon::kSymbol});
    // A widget, so that the fusion results find it and choose its frame.
    WidgetRegistry::add<HudElement>({ResultsDialogFusePets::kEchelonSymbol});
}

}  // namespace driftkin
