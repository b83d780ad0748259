#include "game/hud/dialog/beasts/SelectFirstPetButton.h"

#include "engine/tags/MonsterTag.h"

namespace driftkin {

void SelectFirstPetButton::start() {
    ToggleOnOffButton::start();
    addClickFunction(weakly(this, &SelectFirstPetButton::onClick));
}

void SelectFirstPetButton::initVariablesInternal() {
    const Ref<MonsterTag> species = getObject<MonsterTag>(kValueMonsterTag);
    addVariable(species ? Value(species->getHudFilenamePortrait()) : Value(), kValuePortrait);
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
