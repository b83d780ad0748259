/*
 * Ties the names of display symbols to the widget classes that run them, for the battle dialogs
 * and the party editor; several symbols may share a class where only the layout differs.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/common/PetProfileIconDragable.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"

namespace driftkin {

void registerBattleDialogWidgets() {
    WidgetRegistry::add<PartySetupCollection>({"AttackingPartyMC", "DefendingPartyMC"});
    WidgetRegistry::add<BattleStyleButton>({"AutoBattleButtonMC"});
    // A star reward must be a widget to have a scope of its own.
    WidgetRegistry::add<HudElement>({"PveRewardMC"});
    // SpaceshipDialog looks for its party slots by this class, so a slot may use either symbol.
    WidgetRegistry::add<PetProfileIconDragable>({"PetProfileIconDragableMC", "PetProfileIconDragableLightMC"});
    WidgetRegistry::add<PetListVerticalDragable>({"PetListVerticalDragableMC"});
    WidgetRegistry::add<PetProfileIcon>({"PetProfileIconMC", "PetProfileIconReverseMC", "PetProfileWithNameIconMC"});
}

}  // namespace driftkin
