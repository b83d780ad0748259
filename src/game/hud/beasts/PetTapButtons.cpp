/*
 * Makes two kinds of beast picture open a dialog when tapped; both look up "pet" and
 * "petInfoOverrider" at the moment of the tap, so later changes to either take effect.
 */
#include "game/hud/beasts/PetTapButtons.h"

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"

namespace driftkin {

void MascotSelector::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    addClickFunction(weakly(this, &MascotSelector::onTap));
}

void MascotSelector::onTap() {
    const auto pet = getObject<Monster>(kValuePet);
    if (pet && !getValue(kValuePetInfoOverrider).asBool()) HudCreationManager::petInfoLightDialog(*pet);
}

void GiftPetIcon::start() {
    ButtonElement::start();
    setScaleWithClick(false);
    addClickFunction(weakly(this, &GiftPetIcon::onTap));
}

void GiftPetIcon::onTap() {
    const auto pet = getObject<Monster>(kValuePet);
    // The species page is opened from the tag, so a beast without one opens nothing.
    if (pet && pet->tag && !getValue(kValuePetInfoOverrider).asBool())
        HudCreationManager::beastInfoDialog(*pet->tag, 0);
}

}  // namespace driftkin
