/*
 * Shows what a crystal adds to a beast's attack, defense and power. The constructor works the
 * gains out once, and initVariablesInternal then offers them to the symbol together with the beast
 * and the crystal. The crystallization percentage is not stored but read from the beast at each
 * display update.
 */
#include "game/hud/dialog/beasts/NewPetStatsDialog.h"

#include "engine/objects/Pet.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/HudText.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/battle/CombatManager.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"

namespace driftkin {
namespace {

/// Plays before the symbol is made, so that the sound and the picture arrive together.
const std::string& playFuseSound(const std::string& symbol) {
    SoundManager::playOnce(NewPetStatsDialog::kFuseSound);
    return symbol;
}

}  // namespace

NewPetStatsDialog::NewPetStatsDialog(Pet& pet, CrystalDataVO& crystal)
    : Dialog(playFuseSound(kSymbol), kFlags), m_TargetPet(&pet), m_TargetCrystal(&crystal) {
    // Only attack and defense take the crystal's share; speed and health go in unchanged. A beast
    // with attack 40 and a crystal with 5 is rated at 45, so a crystal already counted in the
    // beast would count twice.
    const int powerWithCrystal = CombatManager::userFriendlyPower(
        pet.attack() + crystal.getAttack(), pet.speed(), pet.defense() + crystal.getDefense(), pet.maxHealth());
    m_Gains =
        make<PreviousPetStatsVO>(crystal.getAttack(), crystal.getDefense(), 0, 0, 0, powerWithCrystal - pet.power());
}

void NewPetStatsDialog::describe(Members<NewPetStatsDialog>& m) {
    m.getter("petPicture", &NewPetStatsDialog::petPicture);
}

std::string NewPetStatsDialog::petPicture() const {
    return m_TargetPet ? m_TargetPet->getHudFilenameFullBody() : "";
}

void NewPetStatsDialog::initVariablesInternal() {
    addVariable(m_TargetPet, kValuePet);
    addVariable(m_TargetCrystal, kValueCrystal);
    addVariable(m_Gains, kValuePreviousStats);
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void NewPetStatsDialog::initClose() {
    // The done button stands in for a close button and runs the inherited close handler.
    m_CloseButton = &bindButton(kDoneButton, &NewPetStatsDialog::onCloseClick);
}

void NewPetStatsDialog::updateDisplayInternal() {
    Dialog::updateDisplayInternal();
    const auto level = findChild<HudText>(kCrystalizationLevel);
    if (!level || !m_TargetPet) return;
    const int percent = PetSelectorInfoLight::crystalPercentage(*m_TargetPet);
    // At zero the text keeps what it held before.
    if (percent != 0) level->setText(LocalizationManager::percentText(percent));
}

void NewPetStatsDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void NewPetStatsDialog::cleanupInternal() {
    removeVariable(kValuePet);
    removeVariable(kValueCrystal);
    removeVariable(kValuePreviousStats);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
