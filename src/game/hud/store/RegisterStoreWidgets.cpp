#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"

namespace driftkin {

void registerStoreWidgets() {
    WidgetRegistry::add<StoreItemButton>({StoreItemButton::kSymbol});
    WidgetRegistry::add<StoreTabButton>({StoreItems::kTabSymbol});
    WidgetRegistry::add<StoreMain>({StoreMain::kSymbol});
    WidgetRegistry::add<StoreItems>({StoreItems::kSymbol});
    // The back button and the round info button are registered with the other plain buttons.
    WidgetRegistry::add<ButtonElement>({StoreMain::kTabButtonSymbol, InsufficientFundsLunarDialog::kBuyButton,
                                        InsufficientFundsStargemsDialog::kBuyButton, PurchaseFuelDialog::kOfferSymbol});
}

}  // namespace driftkin
