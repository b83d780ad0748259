// In the whole game, by taps alone: a beast trained on its card keeps the levels it gained in the save after a
// restart.

#include <algorithm>

#include "engine/objects/Pet.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr char kTrainButton[] = "TrainBeastButtonMC";
constexpr int kTrainings = 2;
constexpr int kLunar = 5000;
constexpr std::chrono::seconds kTrainingShown{5};

TEST_F(Journey, ABeastTrainedOnItsCardKeepsItsLevelsAfterARestart) {
    start(Save::afterTutorial().withLunar(kLunar))
        .tapBuilding(BuildingManager::kBuildingTypeHabitat)
        .tap("PetButtonMC");
    const auto card = DialogManager::getDialogByType<PetInfoDialog>();
    ASSERT_TRUE(card && card->shownPet());
    const Ref<Pet> pet = card->shownPet();
    const int before = pet->level();
    // The button waits while the training bar fills.
    for (int training = 0; training < kTrainings; ++training) tap(kTrainButton).wait(kTrainingShown).readNotices();
    savePicture("journey-beast-trained");
    ASSERT_EQ(pet->level(), before + kTrainings) << "each training raised the beast a level";

    restart();
    const std::vector<SavedBeast> beasts = savedBeasts();
    const auto trained = std::ranges::find(beasts, pet->getIndex(), &SavedBeast::index);
    ASSERT_NE(trained, beasts.end());
    EXPECT_EQ(trained->level, pet->level());
}

}  // namespace
}  // namespace driftkin::test
