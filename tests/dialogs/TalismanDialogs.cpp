#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin::test {
namespace {

constexpr int kCommonRecipe = 5000;
constexpr int kUncommonRecipe = 5001;
constexpr int kEliteRecipe = 5003;
constexpr int kEpicRecipe = 5004;

/// A talisman of the recipe, given to the main player.
Ref<TalismanDataVO> giveTalisman(int recipeId) {
    const auto talisman = TalismanManager::createTalismanDataFromRecipe(recipeId, true);
    DialogTable::player().addTalismanData(*talisman);
    return talisman;
}

/// A forge with two recipes and talismans; the screens' tutorials count as seen.
void prepareForge() {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    for (const int id : {TutorialManager::kDialogTalismanCraft, TutorialManager::kDialogTalismanEquip,
                         TutorialManager::kDialogTalismanModify})
        TutorialManager::setTutorialDialogViewed(id);
    TalismanManager::ownRecipe(kCommonRecipe);
    TalismanManager::ownRecipe(kUncommonRecipe);
    giveTalisman(kCommonRecipe);
    giveTalisman(kEliteRecipe);
}

Ref<CrystalDataVO> crystal(int element, int attack, int defense) {
    const auto made = make<CrystalDataVO>();
    made->setElementId(element);
    made->setAttack(attack);
    made->setDefense(defense);
    return made;
}

/// The equip screen with one free talisman, whose skill it describes: those with the longest descriptions in the
/// game's languages.
Ref<Dialog> equipScreenWithOne(int recipeId) {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanEquip);
    giveTalisman(recipeId);
    DialogTable::addBuilding(BuildingManager::kBuildingTypeHabitat);
    DialogTable::addPet(12);
    BuildingManager::findHomesForWaywardPets();
    return HudCreationManager::talismanEquipDialog();
}

}  // namespace

DRIFTKIN_DIALOG_CASE(TalismanForge) {
    prepareForge();
    return HudCreationManager::craftTalismansDialog();
}

DRIFTKIN_DIALOG_CASE(TalismanCraftQuestion) {
    prepareForge();
    const auto recipe = TalismanManager::getRecipeTag(kUncommonRecipe);
    return HudCreationManager::confirmationDialogSetTalisman(
        {}, {.title = LocalizationManager::msg("talisman_craft_confirm_title"),
             .info = LocalizationManager::msg("talisman_craft_confirm_info"),
             .talismans = {giveTalisman(kCommonRecipe)},
             .recipe = recipe});
}

// A common recipe asks for no material, which its box and its question say.
DRIFTKIN_DIALOG_CASE(TalismanForgeWithoutMaterials) {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanCraft);
    TalismanManager::ownRecipe(kCommonRecipe);
    return HudCreationManager::craftTalismansDialog();
}

// Each material slot is named under it; the uncommon talisman's name is the longest of them.
DRIFTKIN_DIALOG_CASE(TalismanForgeWithTwoMaterials) {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanCraft);
    TalismanManager::ownRecipe(kEliteRecipe);
    return HudCreationManager::craftTalismansDialog();
}

// A recipe of the most materials that a rarity below the top asks for.
DRIFTKIN_DIALOG_CASE(TalismanForgeWithThreeMaterials) {
    constexpr int kEpicRecipe = 5004;
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanCraft);
    TalismanManager::ownRecipe(kEpicRecipe);
    return HudCreationManager::craftTalismansDialog();
}

// The legendary recipe fills all four material slots.
DRIFTKIN_DIALOG_CASE(TalismanForgeWithFourMaterials) {
    constexpr int kLegendaryRecipe = 5005;
    DialogTable::addBuilding(BuildingManager::kBuildingTypeCosmicForge);
    TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogTalismanCraft);
    TalismanManager::ownRecipe(kLegendaryRecipe);
    return HudCreationManager::craftTalismansDialog();
}

DRIFTKIN_DIALOG_CASE(TalismanCraftQuestionWithoutMaterials) {
    prepareForge();
    return HudCreationManager::confirmationDialogSetTalisman(
        {}, {.title = LocalizationManager::msg("talisman_craft_common_title"),
             .info = LocalizationManager::msg("talisman_craft_no_materials_info"),
             .recipe = TalismanManager::getRecipeTag(kCommonRecipe)});
}

// Uncommon, whose name is the longest in most languages.
DRIFTKIN_DIALOG_CASE(TalismanNewRecipe) {
    return HudCreationManager::talismanRecipeDialog(*TalismanManager::getRecipeTag(kUncommonRecipe));
}

DRIFTKIN_DIALOG_CASE(TalismanNew) {
    prepareForge();
    return HudCreationManager::talismanDialog(*giveTalisman(kEliteRecipe));
}

DRIFTKIN_DIALOG_CASE(TalismanCard) {
    prepareForge();
    // A beast without a home: a housed one would leave its walker on the homeworld behind.
    const auto pet = DialogTable::addPet(5);
    const auto talisman = giveTalisman(kEliteRecipe);
    pet->equipTalisman(*talisman);
    return HudCreationManager::talismanInfoDialog(*talisman, true);
}

DRIFTKIN_DIALOG_CASE(TalismanEquip) {
    prepareForge();
    // The list holds the beasts that live in a habitat.
    DialogTable::addBuilding(BuildingManager::kBuildingTypeHabitat);
    for (const int level : {12, 7}) DialogTable::addPet(level);
    BuildingManager::findHomesForWaywardPets();
    return HudCreationManager::talismanEquipDialog();
}

DRIFTKIN_DIALOG_CASE(TalismanEquipFirstAid) {
    return equipScreenWithOne(kCommonRecipe);
}

DRIFTKIN_DIALOG_CASE(TalismanEquipWither) {
    return equipScreenWithOne(kEpicRecipe);
}

DRIFTKIN_DIALOG_CASE(TalismanModify) {
    prepareForge();
    const auto crystallizer = DialogTable::addBuilding(BuildingManager::kBuildingTypeCrystallizer);
    BuildingManager::scheduleAppointment(*crystallizer, BuildingManager::kAppointmentTypeCrystalStorage,
                                         BuildingManager::kAppointmentSlotIdle, {.crystalData = crystal(441, 20, 8)});
    return HudCreationManager::talismanModifyDialog();
}

DRIFTKIN_DIALOG_CASE(TalismanCrystalQuestion) {
    return HudCreationManager::confirmationDialogSetTalismanCrystal(
        {}, {.title = LocalizationManager::msg("talisman_modify_confirm_title"),
             .info = LocalizationManager::msg("talisman_modify_confirm_info"),
             .crystal = crystal(441, 20, 8)});
}

}  // namespace driftkin::test
