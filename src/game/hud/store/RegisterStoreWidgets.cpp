#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"

namespace driftkin {

void registerStoreWidgets() {
    WidgetRegistry::add<StoreItemButton>({StoreItemButton::kSymbol});
    WidgetRegistry::add<StoreTabButton>({StoreItems::kTabSymbol});
    WidgetRegistry::add<StoreMain>({StoreMain::kSymbol});
    WidgetRegistry::add<StoreItems>({StoreItems::kSymbol});
    // The tab buttons of the main page, the back and info buttons and the shortfall dialogs' buttons are registered
    // with the other plain buttons.
    WidgetRegistry::add<ButtonElement>({PurchaseFuelDialog::kOfferSymbol});
}

}  // namespace driftkin
