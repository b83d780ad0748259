/*
 * Ties the widget classes of the challenge dialogs to the symbols they stand for by adding them to
 * the shared WidgetRegistry.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/hud/dialog/alliances/ChallengeResults.h"
#include "game/hud/dialog/alliances/ChallengeStandings.h"
#include "game/hud/dialog/alliances/TeamChallengeSelectDialog.h"

namespace driftkin {

void registerChallengeWidgets() {
    WidgetRegistry::add<ChallengePlanetDefender>({ChallengePlanetDefender::kSymbol});
    WidgetRegistry::add<TeamChallengeVerticalDragable>({TeamChallengeVerticalDragable::kSymbol});
    WidgetRegistry::add<TeamChallengeScrollCollection>({TeamChallengeScrollCollection::kSymbol});
    WidgetRegistry::add<CurrentChallengeScrollCollection>({CurrentChallengeScrollCollection::kSymbol});
    WidgetRegistry::add<ChallengeResultsScrollCollection>({ChallengeResultsScrollCollection::kSymbol});
    // The item's symbol is declared by its collection, not by the item class, so a change to
    // kItemSymbol there changes this entry too.
    WidgetRegistry::add<ChallengeResultsScrollItem>({ChallengeResultsScrollCollection::kItemSymbol});
}

}  // namespace driftkin
