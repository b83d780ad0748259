#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"

// The beasts here have no home: housing one on a fresh save leaves two models behind after the player is reloaded,
// whatever dialog opens, which would hide what these dialogs leave.

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(BeastCard) {
    return HudCreationManager::petInfoDialog(kPetInfoFull, *DialogTable::addPet(5));
}

// With a cosmic forge the card shows its talisman button.
DRIFTKIN_DIALOG_CASE(BeastCardWithItsTalismanButton) {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    return HudCreationManager::petInfoDialog(kPetInfoFull, *DialogTable::addPet(5));
}

// A beast that wears a talisman shows it in the card's talisman button.
DRIFTKIN_DIALOG_CASE(BeastCardWearingATalisman) {
    constexpr int kCommonTalismanRecipe = 5000;
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    const Ref<Pet> pet = DialogTable::addPet(5);
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(kCommonTalismanRecipe, true);
    DialogTable::player().addTalismanData(*talisman);
    pet->equipTalisman(*talisman);
    return HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
}

DRIFTKIN_DIALOG_CASE(BeastCardWithTraining) {
    return HudCreationManager::petInfoDialog(kPetInfoLightWithTraining, *DialogTable::addPet(5));
}

DRIFTKIN_DIALOG_CASE(BeastCardReadyToEvolve) {
    const Ref<Pet> pet = DialogTable::addPet(1);
    pet->setLevel(pet->getMaxLevelForEvolutionStage());
    pet->setTrainingXp(Pet::kTrainingXpPerLevel);
    // The evolution's notice would otherwise stand in front of the card.
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEvolution);
    return HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
}

// A large beast of the second stage, whose last evolution takes three of one rune, of which the player holds one: a
// full row of requirements, one met and two greyed.
DRIFTKIN_DIALOG_CASE(BeastCardReadyForTheLastEvolution) {
    constexpr int kThundrax = 1065;
    const Ref<Pet> pet = DialogTable::addPet(1, kThundrax);
    pet->setEvolutionStage(1);
    pet->setEvolutionSkillOption(1, Monster::kEvolutionSkillOptionA);
    pet->setLevel(pet->getMaxLevelForEvolutionStage());
    pet->setTrainingXp(Pet::kTrainingXpPerLevel);
    DialogTable::player().incEvoItemCount(pet->getEvolution(1)->m_RequiredLootIds.front());
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEvolution);
    return HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
}

DRIFTKIN_DIALOG_CASE(EvolutionSkillChoice) {
    const Ref<Pet> pet = DialogTable::addPet(1);
    pet->setEvolutionStage(1);
    pet->setLevel(pet->getEvolution(0)->m_MaxLevel);
    return HudCreationManager::createPetSkillsDialog(*pet);
}

DRIFTKIN_DIALOG_CASE(ReadOnlyBeastCard) {
    const auto beast = make<Monster>(MonsterManager::tagsArray.at(0), 12, MobyOptions{.noAnims = true});
    return HudCreationManager::petInfoLightDialog(*beast);
}

// A beast that wears a talisman, which the card shows in its talisman button with the talisman's skill beside it.
DRIFTKIN_DIALOG_CASE(ReadOnlyBeastCardWithATalisman) {
    constexpr int kCommonTalismanRecipe = 5000;
    const Ref<Pet> pet = DialogTable::addPet(12);
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(kCommonTalismanRecipe, true);
    DialogTable::player().addTalismanData(*talisman);
    pet->equipTalisman(*talisman);
    return HudCreationManager::petInfoLightDialog(*pet);
}

DRIFTKIN_DIALOG_CASE(RuneInventory) {
    return HudCreationManager::runesInventoryDialog();
}

}  // namespace driftkin::test

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(PurchaseMissingRunes) {
    const Ref<Pet> pet = DialogTable::addPet(1);
    pet->setLevel(pet->getMaxLevelForEvolutionStage());
    pet->setTrainingXp(Pet::kTrainingXpPerLevel);
    return HudCreationManager::purchaseRemainingRunesDialog(*pet, {});
}

}  // namespace driftkin::test
