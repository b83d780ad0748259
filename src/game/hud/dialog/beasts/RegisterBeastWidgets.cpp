/*
 * Ties symbol names used by the beast dialogs to the widget classes that drive them, one call for
 * each symbol.
 */
#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/PetEvoItemRequirement.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsInfo.h"
#include "game/hud/dialog/beasts/PurchaseRemainingRunesDialog.h"
#include "game/hud/dialog/beasts/RunesInventoryDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"
#include "game/hud/talismans/TalismanPictureParts.h"

namespace driftkin {

void registerBeastWidgets() {
    // SelectFirstPetDialog looks for this class on each icon it creates from the symbol, and
    // attaches no selection listener to an icon without it.
    WidgetRegistry::add<SelectFirstPetButton>({SelectFirstPetButton::kSymbol});
    WidgetRegistry::add<ButtonElement>({NewPetDialog::kMoreInfoSymbol});
    WidgetRegistry::add<HudElement>({NewPetDialog::kNewBadgeSymbol});
    // The beast card, its skill choice and its runes
    WidgetRegistry::add<PetEvoItemRequirement>({PetEvoItemRequirement::kSymbol});
    WidgetRegistry::add<EvolveRuneInventoryItem>({EvolveRuneInventoryItem::kSymbol});
    WidgetRegistry::add<PetSkillsInfo>({PetSkillsInfo::kSymbol});
    // A plain ButtonElement is enough here, as the dialog attaches the click handler itself.
    WidgetRegistry::add<ButtonElement>({PurchaseRemainingRunesDialog::kBuyButton});
    WidgetRegistry::add<TalismanPetButton>({PetInfoDialog::kTalismanButtonSymbol});
}

}  // namespace driftkin
