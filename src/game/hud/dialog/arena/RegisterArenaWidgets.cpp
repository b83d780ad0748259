/*
 * Registers the arena's widget classes, each under the symbol name or names it is to be used for.
 * A single call covers both the tournament window and the leaderboards. The other arena code
 * reaches these classes through the same constants: dialogs pass kSymbol to findChild to get a
 * typed part, and lists pass a row's kSymbol to addRow. A new arena widget with a symbol of its
 * own therefore needs an entry here as well as its class.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/hud/dialog/arena/LeaderboardsDialog.h"
#include "game/hud/dialog/arena/MPTournamentNoneAvailable.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/MPTournamentRegisterElements.h"
#include "game/hud/dialog/arena/TournamentBattleLog.h"
#include "game/hud/dialog/arena/TournamentChallengeLists.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentEventLists.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/arena/TournamentResults.h"
#include "game/hud/dialog/arena/TournamentReward.h"

namespace driftkin {

void registerArenaWidgets() {
    WidgetRegistry::add<TournamentImages>({TournamentImages::kSymbol});
    // A plain button class serves here, so the symbol comes from the window that uses it. This is
    // not the name the window binds by: TournamentDialog finds the button as kBattleLogButton, and
    // the two strings differ.
    WidgetRegistry::add<ButtonElement>({TournamentDialog::kBattleLogSymbol});
    // A reward view must be a widget to have a "reward" of its own.
    WidgetRegistry::add<HudElement>({"ArenaRewardMC"});
    WidgetRegistry::add<TournamentChallengeTypeScrollCollection>({TournamentChallengeTypeScrollCollection::kSymbol});
    WidgetRegistry::add<TournamentEventButton>({TournamentEventButton::kSymbol});
    WidgetRegistry::add<TournamentListScrollColleciton>({TournamentListScrollColleciton::kSymbol});
    WidgetRegistry::add<TournamentChallengeListButton>({TournamentChallengeListButton::kSymbol});
    WidgetRegistry::add<MPTournamentNoneAvailable>({MPTournamentNoneAvailable::kSymbol});
    WidgetRegistry::add<MPTournamentRegisterElements>({MPTournamentRegisterElements::kSymbol});
    WidgetRegistry::add<MPTournamentPoolElements>({MPTournamentPoolElements::kSymbol});
    WidgetRegistry::add<MPTournamentScrollCollection>({MPTournamentScrollCollection::kSymbol});
    WidgetRegistry::add<MPTournamentScrollItem>({MPTournamentScrollItem::kSymbol});
    WidgetRegistry::add<TournamentResults>({TournamentResults::kSymbol});
    WidgetRegistry::add<TournamentResultsScrollList>({TournamentResultsScrollList::kSymbol});
    WidgetRegistry::add<TournamentResultsScrollItem>({TournamentResultsScrollItem::kSymbol});
    WidgetRegistry::add<TournamentReward>({TournamentReward::kSymbol});
    // The list and its row need an entry each. TournamentBattleLog looks up the list by type,
    // while the list creates its rows later from the row's symbol.
    WidgetRegistry::add<MPTournamentBattlesScrollCollection>({MPTournamentBattlesScrollCollection::kSymbol});
    WidgetRegistry::add<MPTournamentBattlesScrollItem>({MPTournamentBattlesScrollItem::kSymbol});

    WidgetRegistry::add<LeaderboardPlayerInfos>({LeaderboardPlayerInfos::kSymbol});
    WidgetRegistry::add<LeaderboardAllianceInfos>({LeaderboardAllianceInfos::kSymbol});
    WidgetRegistry::add<LeaderboardTournamentInfos>({LeaderboardTournamentInfos::kSymbol});
    WidgetRegistry::add<LeaderboardsTournamentButton>({LeaderboardsTournamentButton::kSymbol});
    WidgetRegistry::add<LeaderboardsPlayerScrollCollection>({LeaderboardsPlayerScrollCollection::kSymbol});
    WidgetRegistry::add<LeaderboardsAllianceScrollCollection>({LeaderboardsAllianceScrollCollection::kSymbol});
    WidgetRegistry::add<LeaderboardsTournamentScrollCollection>({LeaderboardsTournamentScrollCollection::kSymbol});
    WidgetRegistry::add<LeaderboardPlayerObject>({LeaderboardPlayerObject::kSymbol});
    WidgetRegistry::add<LeaderboardAllianceObject>({LeaderboardAllianceObject::kSymbol});
    // One class serves two symbols, left and right. The braces hold a list of names, so both go
    // into one call.
    WidgetRegistry::add<LeaderboardChallengeObject>(
        {LeaderboardChallengeObject::kLeftSymbol, LeaderboardChallengeObject::kRightSymbol});
    WidgetRegistry::add<LeaderboardTournamentObject>({LeaderboardTournamentObject::kSymbol});
}

}  // namespace driftkin
