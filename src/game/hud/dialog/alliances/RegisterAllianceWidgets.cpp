/*
 * Ties the symbol names of the alliance screens to the widget classes that drive them, in one
 * function that fills the WidgetRegistry.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceListPanels.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/BrowseMascotsDialog.h"
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"
#include "game/hud/dialog/alliances/MascotButton.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"

namespace driftkin {

// Nearly all names come from constants of the classes themselves, so a renamed symbol is changed
// in one place. The plain buttons at the end are the exception and are written out.
void registerAllianceWidgets() {
    WidgetRegistry::add<MyAlliancePanel>({MyAlliancePanel::kSymbol});
    WidgetRegistry::add<JoinAlliancePanel>({JoinAlliancePanel::kSymbol});
    WidgetRegistry::add<SearchAlliancesPanel>({SearchAlliancesPanel::kSymbol});
    WidgetRegistry::add<CreateAlliancePanel>({CreateAlliancePanel::kSymbol});
    // One class serves two symbols, the ordinary list and the search list.
    WidgetRegistry::add<AllianceScrollCollection>(
        {AllianceScrollCollection::kSymbol, AllianceScrollCollection::kSearchSymbol});
    // The row's symbol is a constant of the collection, not of the item class registered for it;
    // the member list below does the same.
    WidgetRegistry::add<AllianceScrollCollectionItem>({AllianceScrollCollection::kRowSymbol});
    WidgetRegistry::add<AllianceMemberScrollCollection>({AllianceMemberScrollCollection::kSymbol});
    WidgetRegistry::add<AllianceMemberScrollCollectionItem>({AllianceMemberScrollCollection::kRowSymbol});
    WidgetRegistry::add<AllianceMemberOptions>({AllianceMemberOptions::kSymbol});
    // The three rank buttons share one class, under three symbols.
    WidgetRegistry::add<AllianceRankButton>({AllianceMemberOptions::kLieutenantButton,
                                             AllianceMemberOptions::kCaptainButton,
                                             AllianceMemberOptions::kLeaderButton});
    WidgetRegistry::add<MascotListVerticalSelect>({MascotListVerticalSelect::kSymbol});
    // The base class is registered as well. Its getAllianceId gives 0, so a plain MascotButton is
    // disabled and its tap opens nothing. Each subclass hides kSymbol with its own, which keeps
    // the three entries apart.
    WidgetRegistry::add<MascotButton>({MascotButton::kSymbol});
    WidgetRegistry::add<PlayerMascotButton>({PlayerMascotButton::kSymbol});
    WidgetRegistry::add<AllianceMascotButton>({AllianceMascotButton::kSymbol});
    // The alliance screens' own looks of buttons that other screens have too; the game finds them by instance name.
    WidgetRegistry::add<ButtonElement>({"AllianceJoinButtonMC", "AllianceLeaveButtonMC", "AllianceEditButtonMC",
                                        "AllianceSearchButtonMC", "AllianceBrowseButtonMC", "AllianceGiftButtonMC",
                                        "AllianceVisitButtonMC", "AllianceProfileButtonMC", "AllianceKickOutButtonMC"});
}

}  // namespace driftkin
