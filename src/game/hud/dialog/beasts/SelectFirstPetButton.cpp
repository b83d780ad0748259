#include "game/hud/dialog/beasts/SelectFirstPetButton.h"

#include "engine/tags/MonsterTag.h"

namespace driftkin {

void SelectFirstPetButton::start() {
    ToggleOnOffButton::start();
    addClickFunction(weakly(this, &SelectFirstPetButton::onClick));
}

void SelectFirstPetButton::initVariablesInternal() {
    const Ref<MonsterTag> species = getObject<MonsterTag>(kValueMonsterTag);
    // The close-up portrait cuts off ears, tails and tufts at its edges; the whole figure of the first stage shows each
    // starter as it will be.
    addVariable(species ? Value(species->getHudFilenameFullBody(0)) : Value(), kValuePortrait);
    ToggleOnOffButton::initVariablesInternal();
}

void SelectFirstPetButton::cleanupInternal() {
    removeClickFunction();
    ToggleOnOffButton::cleanupInternal();
}

void SelectFirstPetButton::onClick() {
    dispatchEvent(ButtonMouseEvent(kEventOnSelectThisStartPet, this));
}

}  // namespace driftkin
