/*
 * Registers the achievement and chest widgets under the symbol names that their classes declare,
 * so a renamed symbol is changed in one place, and a plain ButtonElement under a name written out
 * here.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/missions/AchievementObject.h"
#include "game/hud/dialog/missions/AchievementScrollCollection.h"
#include "game/hud/dialog/missions/DailyBonusChest.h"

namespace driftkin {

void registerMissionWidgets() {
    WidgetRegistry::add<AchievementScrollCollection>({AchievementScrollCollection::kSymbol});
    WidgetRegistry::add<AchievementObject>({AchievementObject::kSymbol});
    WidgetRegistry::add<DailyBonusChest>({DailyBonusChest::kSymbol});
    // The options dialog's way to the game-services achievements.
    WidgetRegistry::add<ButtonElement>({"GameServicesAchievementsButtonMC"});
}

}  // namespace driftkin
