#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"

namespace driftkin {

void registerBattleDialogWidgets() {
    WidgetRegistry::add<PartySetupCollection>({"AttackingPartyMC", "DefendingPartyMC"});
    WidgetRegistry::add<BattleStyleButton>({"AutoBattleButtonMC"});
    WidgetRegistry::add<PetProfileIcon>({"PetProfileIconMC", "PetProfileIconReverseMC", "PetProfileWithNameIconMC"});
}

}  // namespace driftkin
