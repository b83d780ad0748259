/*
 * Ties the display symbols of the beast list widgets to the classes that drive them, by handing
 * WidgetRegistry each class with its symbol names.
 */
#include "game/hud/RegisterWidgets.h"

#include "game/hud/WidgetRegistry.h"
#include "game/hud/beasts/InboxPetIcon.h"
#include "game/hud/beasts/PetBadges.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/beasts/PetStatusIcon.h"
#include "game/hud/beasts/PetTapButtons.h"
#include "game/hud/beasts/UpgradeStar.h"

namespace driftkin {

// The names come from constants of the widget classes, so a renamed symbol is changed in its class
// and not here.
void registerBeastListWidgets() {
    WidgetRegistry::add<PetSelectorInfo>({PetSelectorInfo::kSymbol});
    // The regular and the mirrored symbol share one class, so both layouts behave alike and differ
    // only in their symbol.
    WidgetRegistry::add<PetSelectorInfoLight>({PetSelectorInfoLight::kSymbol, PetSelectorInfoLight::kReverseSymbol});
    WidgetRegistry::add<PetListVerticalCenterSelect>({PetListVerticalCenterSelect::kSymbol});
    // Registered apart from its base class above, because its symbols need the derived list with
    // its filter button and slide.
    WidgetRegistry::add<PetListVerticalCenterLight>(
        {PetListVerticalCenterLight::kSymbol, PetListVerticalCenterLight::kReverseSymbol});
    WidgetRegistry::add<PetStatusIcon>({PetStatusIcon::kSymbol});
    WidgetRegistry::add<PetEchelonElement>({PetEchelonElement::kSymbol});
    WidgetRegistry::add<PetRarityBorder>({PetRarityBorder::kSymbol});
    WidgetRegistry::add<PetElementBG>({PetElementBG::kSymbol});
    WidgetRegistry::add<ElementIcon>({ElementIcon::kSymbol});
    WidgetRegistry::add<AttackShapeIcon>({AttackShapeIcon::kSymbol});
    WidgetRegistry::add<InboxPetIcon>({InboxPetIcon::kSymbol});
    WidgetRegistry::add<UpgradeStar>({UpgradeStar::kSymbol});
    WidgetRegistry::add<MascotSelector>({MascotSelector::kSymbol});
    WidgetRegistry::add<GiftPetIcon>({GiftPetIcon::kSymbol});
}

}  // namespace driftkin
