/*
 * Ties the display symbols of the inbox and chat to the widget classes that stand behind them.
 * Most classes name their own symbol in a constant, so a rename there carries over to this table.
 * A few symbols are written out as literals and have to match the artwork by hand.
 */
#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ReplayShare.h"
#include "game/hud/dialog/social/AdminGiftInboxElement.h"
#include "game/hud/dialog/social/AdminPlayerTitleDialog.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/ChatScrollItem.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftInboxElement.h"
#include "game/hud/dialog/social/GiftSpecialInboxElement.h"
#include "game/hud/dialog/social/GlobalChatOptions.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/dialog/social/GlobalChatScrollItem.h"
#include "game/hud/dialog/social/InboxScrollCollection.h"
#include "game/hud/homeworld/SmallHudWidgets.h"
#include "game/hud/social/ChatWindow.h"

namespace driftkin {

// The literal "ModalBackgroundMC" at the end equals GlobalChatScrollItem::kBackgroundSymbol, by
// which a chat row finds its backdrop, so the two have to change together.
void registerSocialWidgets() {
    WidgetRegistry::add<FriendsScrollCollection>({FriendsScrollCollection::kSymbol});
    WidgetRegistry::add<InboxScrollCollection>({InboxScrollCollection::kSymbol});
    WidgetRegistry::add<GiftInboxElement>({GiftInboxElement::kSymbol});
    WidgetRegistry::add<AdminGiftInboxElement>({AdminGiftInboxElement::kSymbol});
    // One class serves two symbols, so a change to it affects both kinds of gift row.
    WidgetRegistry::add<GiftSpecialInboxElement>(
        {GiftSpecialInboxElement::kSymbol, GiftSpecialInboxElement::kRewardGiftSymbol});
    // Buys the next raise of the gift limit.
    WidgetRegistry::add<BuyButton>({"GiftUpgradeButtonMC"});

    // The chat window, its two tabs and their rows, the card of a shared battle and the title tool's list.
    WidgetRegistry::add<ChatWindow>({ChatWindow::kSymbol});
    WidgetRegistry::add<GlobalChatPanel>({GlobalChatPanel::kSymbol});
    WidgetRegistry::add<AllianceChatPanel>({AllianceChatPanel::kSymbol});
    WidgetRegistry::add<GlobalChatScrollCollection>({GlobalChatScrollCollection::kSymbol});
    // The row's symbol is a constant of the list and not of the item, and the same goes for
    // ChatScrollItem below.
    WidgetRegistry::add<GlobalChatScrollItem>({GlobalChatScrollCollection::kRowSymbol});
    WidgetRegistry::add<GlobalChatOptions>({GlobalChatOptions::kSymbol});
    WidgetRegistry::add<ChatScrollCollection>({ChatScrollCollection::kSymbol});
    WidgetRegistry::add<ChatScrollItem>({ChatScrollCollection::kRowSymbol});
    WidgetRegistry::add<ReplayShare>({ReplayShare::kSymbol});
    WidgetRegistry::add<PlayerTitleScrollCollection>({PlayerTitleScrollCollection::kSymbol});
    // Uses the general button class directly, with no subclass for this symbol.
    WidgetRegistry::add<ButtonElement>({"ChatPlanetLinkButtonMC"});
    // The backdrop of a chat row, which a title tints.
    WidgetRegistry::add<HudElement>({"ModalBackgroundMC"});
}

}  // namespace driftkin
