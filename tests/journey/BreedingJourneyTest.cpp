// In the whole game, by taps alone: two habitat beasts bred in the breeder, their egg collected and incubated, and
// the beast that hatches placed in a habitat, all found so in the save after the next start.

#include "game/Globals.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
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

// At rest, each list of parents shows its centred beast and the next on either side whole, and cuts none at its edges.
TEST_F(Journey, TheBreedingListsShowTheirBeastsWholeOrNotAtAll) {
    start(Save::afterTutorial().withLunar(10000).withStarterKin(2, 1));
    tapBuilding(BM::kBuildingTypeBreeding).tap("StartBreedingButtonMC");
    runFor(2000);
    const auto dialog = DialogManager::getDialogByType<StartBreedingDialog>();
    ASSERT_TRUE(dialog);
    savePicture("journey-breeding-lists");
    for (const char* side : {StartBreedingDialog::kSelectorLeft, StartBreedingDialog::kSelectorRight}) {
        SCOPED_TRACE(side);
        const auto list = dialog->findChild<PetListVerticalCenterLight>(side);
        ASSERT_TRUE(list);
        const Rect window = list->getMaskRectangle();
        int whole = 0;
        for (const auto& entry : list->entries()) {
            const auto shown = entry->getDisplay();
            const Rect box = shown->getBounds(&*Globals::nativeStage);
            const double top = box.y;
            const double bottom = box.bottom();
            if (!shown->visible() || bottom <= window.top() + 1 || top >= window.bottom() - 1) continue;
            EXPECT_GE(top, window.top() - 1) << "an entry is cut at the top";
            EXPECT_LE(bottom, window.bottom() + 1) << "an entry is cut at the bottom";
            ++whole;
        }
        EXPECT_GE(whole, 2) << "the centred beast and the one beside it";
    }
}

}  // namespace
}  // namespace driftkin::test
