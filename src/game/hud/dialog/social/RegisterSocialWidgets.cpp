#include "game/hud/RegisterWidgets.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/social/AdminGiftInboxElement.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftInboxElement.h"
#include "game/hud/dialog/social/GiftSpecialInboxElement.h"
#include "game/hud/dialog/social/InboxScrollCollection.h"
#include "game/hud/homeworld/SmallHudWidgets.h"

namespace driftkin {

void registerSocialWidgets() {
    WidgetRegistry::add<FriendsScrollCollection>({FriendsScrollCollection::kSymbol});
    WidgetRegistry::add<InboxScrollCollection>({InboxScrollCollection::kSymbol});
    WidgetRegistry::add<GiftInboxElement>({GiftInboxElement::kSymbol});
    WidgetRegistry::add<AdminGiftInboxElement>({AdminGiftInboxElement::kSymbol});
    WidgetRegistry::add<GiftSpecialInboxElement>(
        {GiftSpecialInboxElement::kSymbol, GiftSpecialInboxElement::kRewardGiftSymbol});
    // Buys the next raise of the gift limit.
    WidgetRegistry::add<BuyButton>({"GiftUpgradeButtonMC"});
}

}  // namespace driftkin
