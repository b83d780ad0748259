// In the whole game, by taps alone: two habitat beasts bred in the breeder, their egg collected and incubated, and
// the beast that hatches placed in a habitat, all found so in the save after the next start.

#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kHabitatStoreItem = 24;
/// The second habitat's price and its first upgrade's, and some.
constexpr int kEnoughForAHabitat = 5000;

TEST_F(Journey, TwoBeastsBredInTheBreederGiveABeastThatIsPlacedInAHabitatAndSurvivesARestart) {
    // The tutorial ends with its own egg in the incubator and a full habitat. The player buys another, and raises it
    // one level, which houses uncommon beasts as well; then the waiting egg hatches.
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat));
    buyBuilding(kHabitatStoreItem).upgradeBuilding(*newestBuilding(BM::kBuildingTypeHabitat));
    waitUntilDone(BM::kBuildingTypeIncubation).hatchAndPlace();
    const std::vector<SavedBeast> before = savedBeasts();
    ASSERT_GE(before.size(), 2U) << "two beasts to breed";

    tapBuilding(BM::kBuildingTypeBreeding).tap("StartBreedingButtonMC").pickParents(0, 1);
    savePicture("journey-breeding-parents");
    tap(StartBreedingDialog::kBreedButton);
    ASSERT_FALSE(DialogManager::getDialogByType<StartBreedingDialog>()) << "the breeding started";
    const auto breeding = timeLeft(BM::kBuildingTypeBreeding);
    ASSERT_GT(breeding.count(), 0) << "the breeder is at work";
    waitUntilDone(BM::kBuildingTypeBreeding).collectEgg();
    const auto incubation = timeLeft(BM::kBuildingTypeIncubation);
    ASSERT_GT(incubation.count(), 0) << "the egg is in the incubator";
    waitUntilDone(BM::kBuildingTypeIncubation).hatchAndPlace();
    savePicture("journey-breeding-placed");

    restart();
    const std::vector<SavedBeast> after = savedBeasts();
    ASSERT_EQ(after.size(), before.size() + 1) << "one beast more";
    const SavedBeast& child = after.back();
    EXPECT_EQ(child.level, 1);
    EXPECT_NE(child.habitat, 0) << "the new beast lives in a habitat";
    EXPECT_FALSE(child.inIncubation);
    for (const SavedBeast& beast : after) {
        EXPECT_FALSE(beast.inBreeding) << "beast " << beast.index << " is back from the breeder";
    }
}

TEST_F(Journey, ThePlayerCannotTapTheBreedButtonWhileBothListsHoldTheSameBeastNorAButtonThatIsNotThere) {
    start(Save::afterTutorial()).tapBuilding(BM::kBuildingTypeBreeding).tap("StartBreedingButtonMC");
    const auto dialog = DialogManager::getDialogByType<StartBreedingDialog>();
    ASSERT_TRUE(dialog);
    pickParents(0, 0);
    EXPECT_FALSE(dialog->isReady());
    EXPECT_THAT([this] { tap(StartBreedingDialog::kBreedButton); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("BreedButtonMC is disabled")));
    EXPECT_THAT([this] { tap("NoSuchButtonMC"); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("no NoSuchButtonMC")));
    EXPECT_FALSE(dialog->isClosed());

    pickParents(0, 1);
    EXPECT_TRUE(dialog->isReady());
    tap(StartBreedingDialog::kBreedButton);
    EXPECT_TRUE(dialog->isClosed());
}

}  // namespace
}  // namespace driftkin::test
