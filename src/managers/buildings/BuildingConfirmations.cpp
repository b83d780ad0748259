// What the building manager does once the player has confirmed selling, crystallizing or fusing a beast, or
// crafting a talisman from a recipe.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Shown once before a young beast may be crystallized. While it is unviewed, the first
// confirmation is spent on the lesson.
constexpr int kCrystallizeTutorialDialog = 316;
// Exclusive limit: a beast of level 4 still triggers the lesson, one of level 5 does not.
constexpr int kCrystallizeTutorialMaxLevel = 5;
// Only marked as viewed here, once a crystallizing job has started, and not shown by this code.
constexpr int kCrystallizedTutorialDialog = 304;
constexpr int kFusionTutorialDialog = 275;

// Both arguments are localization keys, not display text; each is looked up before the dialog
// opens.
void showInfo(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

/// The job has started: the asking dialog closes and the building is selected as if tapped.
void goToBuilding(const Callback<void()>& closeDialog, Tile& building) {
    // An empty callback is allowed. The confirmations below close their dialog themselves, before
    // their own follow-up work, and pass an empty one.
    if (closeDialog) closeDialog();
    const auto game = Game::getInstance();
    if (game && game->m_MainHud) game->m_MainHud->clearTargetTile();
    BuildingManager::handleBuildingClick(building);
}

}  // namespace

// Any answer but the true one leaves the beast and the dialog as they are. The callback runs after
// the sale, so whatever it redraws sees the player without the beast.
void BuildingManager::sellPetConfirmation(int result, Pet& pet, const Callback<void()>& closeDialog) {
    if (result != kReturnTypeTrue || !Player::player) return;
    Player::player->sellPet(pet);
    if (closeDialog) closeDialog();
}

// Same sale as above, but the callback refreshes a list instead of closing a dialog, so the player
// can go on selling.
void BuildingManager::sellCryoPetConfirmation(int result, Pet& pet, const Callback<void()>& updatePetList) {
    if (result != kReturnTypeTrue || !Player::player) return;
    Player::player->sellPet(pet);
    if (updatePetList) updatePetList();
}

// True means the lesson was shown and the caller must drop this confirmation. It is marked as
// viewed at once, so a level 3 beast gives true the first time and false the next, when the job
// goes ahead. For a beast at or over the limit nothing is marked, and a younger one can still
// bring the lesson up later.
bool BuildingManager::showYoungBeastCrystalLesson(const Pet& pet) {
    if (TutorialManager::isTutorialDialogViewed(kCrystallizeTutorialDialog) ||
        pet.level() >= kCrystallizeTutorialMaxLevel)
        return false;
    TutorialManager::showTutorialDialog(kCrystallizeTutorialDialog);
    TutorialManager::setTutorialDialogViewed(kCrystallizeTutorialDialog);
    return true;
}

void BuildingManager::crystalizePetConfirmation(int result, Pet& pet, const Callback<void()>& closeDialog,
                                                Tile& crystallizer) {
    if (result != kReturnTypeTrue) return;
    if (showYoungBeastCrystalLesson(pet)) return;
    // Read before scheduling, so the event reports the beast as it was when the player confirmed.
    const int level = pet.level();
    const int species = pet.id();
    // The beast travels as an index, which the duration lookup turns back into a pet through the
    // player. Any idle slot will do.
    const auto error = payForAndScheduleAppointment(crystallizer, kAppointmentTypeCrystallize, kAppointmentSlotIdle,
                                                    {.petIndex = pet.getIndex()});
    // Only success closes the dialog; on an error it stays open for another try. Codes without a
    // case end silently.
    switch (error) {
        case kAppointmentErrorNone:
            if (closeDialog) closeDialog();
            TutorialManager::setTutorialDialogViewed(kCrystallizedTutorialDialog);
            StatsManager::event("crystalize_pet", {{"level", level}, {"monster", species}});
            goToBuilding({}, crystallizer);
            break;
        case kAppointmentErrorInsufficientStorage: showInfo("infodialog_3_title", "infodialog_37_info"); break;
        case kAppointmentErrorNoSuchSlot: showInfo("infodialog_3_title", "infodialog_50_info"); break;
        case kAppointmentErrorInsufficientQuality: showInfo("infodialog_3_title", "infodialog_55_info"); break;
        case kAppointmentErrorBuildingUpgrading: showInfo("infodialog_3_title", "infodialog_57_info"); break;
        default: break;
    }
}

void BuildingManager::fuseTwoPetsConfirmation(int result, Pet& base, Pet& feeder, const Callback<void()>& closeDialog,
                                              Tile& fusionBuilding) {
    if (result != kReturnTypeTrue) return;
    const auto error = payForAndScheduleAppointment(fusionBuilding, kAppointmentTypeFuse, kAppointmentSlotIdle,
                                                    {.basePet = Ref<Pet>(base), .feederPet = Ref<Pet>(feeder)});
    // Every scheduling error gets the same message here, and the fusion dialog stays open.
    if (error != kAppointmentErrorNone) {
        showInfo("infodialog_5_title", "infodialog_bad_appointment");
        return;
    }
    if (closeDialog) closeDialog();
    TutorialManager::setTutorialDialogViewed(kFusionTutorialDialog);
    goToBuilding({}, fusionBuilding);
}

void BuildingManager::craftRecipeConfirmation(const std::vector<Ref<TalismanDataVO>>& talismans,
                                              TalismanRecipeTag& recipe, const Callback<void()>& closeDialog,
                                              int result) {
    if (result != kReturnTypeTrue || !Player::player) return;
    const auto forges = Player::player->getBuildingTiles(kBuildingTypeCosmicForge);
    if (forges.empty()) return;
    // The first forge is used even if the player owns several, so its slots alone decide whether
    // the job fits.
    auto& forge = *forges.front();
    // The dust dialog's callback can run after this call has returned, so it needs its own hold on
    // the recipe.
    auto heldRecipe = Ref<TalismanRecipeTag>(recipe);
    const auto error =
        payForAndScheduleAppointment(forge, kAppointmentTypeCraftRecipe, kAppointmentSlotIdle, {.recipe = heldRecipe});
    switch (error) {
        case kAppointmentErrorNone:
            if (closeDialog) closeDialog();
            // The talismans are used up only once the job is scheduled; a failed attempt must
            // leave them with the player. Null entries are skipped.
            for (const auto& talisman : talismans) {
                if (talisman) Player::player->deleteTalismanDataByData(*talisman);
            }
            StatsManager::event("recipe_crafted", {{"recipeId", recipe.id}, {"rarityId", recipe.m_Rarity}});
            goToBuilding({}, forge);
            break;
        case kAppointmentErrorNoSuchSlot: showInfo("infodialog_3_title", "infodialog_50_info"); break;
        case kAppointmentErrorBuildingUpgrading: showInfo("infodialog_3_title", "infodialog_57_info"); break;
        case kAppointmentErrorInsufficientFunds: {
            // Matches getCostsForAppointment, which also looks at the first cost alone. A recipe
            // without costs gives 0.
            const int dust = recipe.m_Costs.empty() ? 0 : toInt(recipe.m_Costs.front()->value);
            // The answer comes back into this same method. A true answer repeats the whole
            // attempt, forge lookup and payment included, and may open this dialog again; any
            // other answer stops at the first check. Everything is captured by value because the
            // caller's references may be gone by then.
            HudCreationManager::insufficientFundsDustDialog(
                [talismans, heldRecipe, closeDialog](DialogResult answer) {
                    craftRecipeConfirmation(talismans, *heldRecipe, closeDialog, answer);
                },
                {.dustAmount = dust});
            break;
        }
        default: break;
    }
}

}  // namespace driftkin
