// In the whole game, by taps alone: a beast trained to the top level from its card, taking every evolution on the
// way, is found so in the save after a restart.

#include <algorithm>

#include "engine/objects/Pet.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/PetSkillsDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "server/core/Players.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

/// The training to the top costs more lunar than a new ship holds: the player raises the ship one level first.
constexpr int kLunar = 25'000;
/// The runes that the evolutions need are bought with stargems.
constexpr int kStargems = 5'000;
constexpr int kMostSteps = 16;
/// Long enough for a level's splash to stand its time and go.
constexpr int kLevelUpMillis = 5000;
/// The buttons that go on in the questions on the way: the price, the runes, the shortfall, the skill choice.
constexpr std::array kGoingOn = {"ConfirmButtonMC", "PurchaseRemainingRunesButtonMC", "PurchaseRemainingLunarButtonMC",
                                 "OkButtonMC"};

TEST_F(Journey, ABeastTrainedToTheTopFromItsCardTakesEveryEvolutionAndIsSoAfterARestart) {
    start(Save::afterTutorial().withLunar(kLunar).withStargems(kStargems));
    upgradeBuilding(*newestBuilding(BM::kBuildingTypeSpaceShip));
    // The upgrade completes a mission and makes a level: the level's splash waits for the mission's dialog, and the
    // notice of its lunar, more than the full storage takes, comes after the splash.
    dismissDialogs();
    runFor(kLevelUpMillis);
    dismissDialogs();
    tapBuilding(BM::kBuildingTypeHabitat).readNotices().tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const Ref<Pet> pet = card->shownPet();

    tap(PetInfoDialog::kLevelToMaxButton);
    for (int step = 0; step < kMostSteps && DialogManager::getActive() != card; ++step) {
        const Ref<Dialog> front = DialogManager::getActive();
        if (!front) break;
        // A skill choice takes the first option the player sees.
        if (refCast<PetSkillsDialog>(front)) {
            if (const auto option = front->findChild<ButtonElement>("b$1"); option && option->getDisplay()->visible()) {
                tap(*option);
            }
        }
        const auto next = std::ranges::find_if(
            kGoingOn, [&front](const char* name) { return front->findChild<HudElement>(name) != nullptr; });
        if (next == kGoingOn.end()) {
            readNotices();
        } else {
            tap(*next);
        }
        wait(std::chrono::seconds(2));
    }
    savePicture("journey-beast-at-the-top");
    ASSERT_EQ(pet->level(), Monster::MAX_LEVEL);
    const int stage = pet->getEvolutionStage();
    EXPECT_EQ(stage, pet->getMaxEvolutionStage());

    restart();
    const std::vector<SavedBeast> beasts = savedBeasts();
    const auto saved = std::ranges::find(beasts, pet->getIndex(), &SavedBeast::index);
    ASSERT_NE(saved, beasts.end());
    EXPECT_EQ(saved->level, Monster::MAX_LEVEL);
    EXPECT_EQ(saved->evolutionStage, stage);
}

TEST_F(Journey, ASkillChoiceLeftOpenByAReloadIsOfferedAgainWhenTheBeastsCardOpens) {
    // The server's own players may raid the homeworld while a choice stands, and the game reloads then; the choice is
    // the beast's, kept in its save, and comes before its card once more.
    start(Save::afterTutorial().withLunar(kLunar).withStargems(kStargems));
    upgradeBuilding(*newestBuilding(BM::kBuildingTypeSpaceShip));
    // The upgrade completes a mission and makes a level: the level's splash waits for the mission's dialog, and the
    // notice of its lunar, more than the full storage takes, comes after the splash.
    dismissDialogs();
    runFor(kLevelUpMillis);
    dismissDialogs();
    tapBuilding(BM::kBuildingTypeHabitat).readNotices().tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const int index = card->shownPet()->getIndex();

    tap(PetInfoDialog::kLevelToMaxButton);
    for (int step = 0; step < kMostSteps && !DialogManager::getDialogByType<PetSkillsDialog>(); ++step) {
        const Ref<Dialog> front = DialogManager::getActive();
        if (!front) break;
        const auto next = std::ranges::find_if(
            kGoingOn, [&front](const char* name) { return front->findChild<HudElement>(name) != nullptr; });
        next == kGoingOn.end() ? readNotices() : tap(*next);
        wait(std::chrono::seconds(2));
    }
    ASSERT_TRUE(DialogManager::getDialogByType<PetSkillsDialog>()) << "the level to the top brings a skill choice";
    wait(std::chrono::seconds(2));  // the price and the new level have gone to the server

    const std::int64_t me = Player::player->playerID;
    onServer([me](server::Context& context) { context.players.requireReload(me); });
    reloadFromTheServer();
    EXPECT_FALSE(DialogManager::getDialogByType<PetSkillsDialog>()) << "the reload keeps no dialog";
    const auto pet = std::ranges::find(Player::player->pets, index, &Pet::getIndex);
    ASSERT_NE(pet, Player::player->pets.end());
    EXPECT_EQ((*pet)->level(), Monster::MAX_LEVEL);
    EXPECT_TRUE(PetSkillsDialog::hasChoiceToMake(**pet)) << "the choice was lost with the reload";

    tapBuilding(BM::kBuildingTypeHabitat).readNotices().tap("PetButtonMC");
    EXPECT_TRUE(refCast<PetSkillsDialog>(DialogManager::getActive())) << "the card opens without the choice";
    savePicture("skill-choice-after-a-reload");
}

}  // namespace
}  // namespace driftkin::test
