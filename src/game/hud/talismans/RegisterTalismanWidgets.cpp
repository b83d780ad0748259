/*
 * Tells the widget registry which class stands behind each talisman symbol of the art. Most
 * entries pair a class with its own `kSymbol`; the last two give plain base classes to symbols
 * that need no class of their own.
 */
#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/dialog/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanPictureParts.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/hud/talismans/TalismanSelectButton.h"

namespace driftkin {

// Adds entries and does nothing else, so it has to run before talisman art is turned into widgets.
// A new talisman widget class needs its own line here.
void registerTalismanWidgets() {
    WidgetRegistry::add<TalismanPetButton>({TalismanPetButton::kSymbol});
    WidgetRegistry::add<PetTalismanSymbol>({PetTalismanSymbol::kSymbol});
    WidgetRegistry::add<RecipeScrollCollection>({RecipeScrollCollection::kSymbol});
    WidgetRegistry::add<TalismanScrollCollection>({TalismanScrollCollection::kSymbol});
    WidgetRegistry::add<TalismanCrystalScrollCollection>({TalismanCrystalScrollCollection::kSymbol});
    WidgetRegistry::add<TalismanSelectScrollCollection>({TalismanSelectScrollCollection::kSymbol});
    WidgetRegistry::add<TalismanCrystalSelector>({TalismanCrystalSelector::kSymbol});
    WidgetRegistry::add<TalismanCrystalButton>({TalismanCrystalButton::kSymbol});
    WidgetRegistry::add<TalismanSelectButton>({TalismanSelectButton::kSymbol});
    WidgetRegistry::add<RecipeScrollCollectionObject>({RecipeScrollCollectionObject::kSymbol});
    WidgetRegistry::add<TalismanScrollCollectionObject>({TalismanScrollCollectionObject::kSymbol});
    WidgetRegistry::add<TalismanImage>({TalismanImage::kSymbol});
    WidgetRegistry::add<SelectTalismanCrystalCollection>({SelectTalismanCrystalCollection::kSymbol});
    WidgetRegistry::add<SelectTalismanCollection>({SelectTalismanCollection::kSymbol});
    WidgetRegistry::add<TalismanNumbers>({TalismanNumbers::kSymbol});
    WidgetRegistry::add<TalismanSymbols>({TalismanSymbols::kSymbol});
    WidgetRegistry::add<TalismanJewel>({TalismanJewel::kSymbol});
    // One class can serve several symbols. What a click does is left to the owner, as when
    // `SelectTalismanCrystalCollection` binds its confirm and cancel handlers.
    WidgetRegistry::add<ButtonElement>({"TalismanPickerCancelButtonMC", "TalismanPickerConfirmButtonMC"});
    // A bare `HudElement` gives this symbol a place in the element tree without adding behaviour.
    WidgetRegistry::add<HudElement>({"TalismanSlotCrystalMC"});
}

}  // namespace driftkin
