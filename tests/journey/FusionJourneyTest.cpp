// In the whole game, by taps alone: two beasts of one species fused in a fusion lab bought in the store. When the
// fusion is done the base beast stands one echelon higher and the feeder is gone, also in the save after a restart.

#include <algorithm>

#include "engine/objects/Pet.h"
#include "game/hud/dialog/beasts/fusion/ConfirmationDialogFusePets.h"
#include "game/hud/dialog/beasts/fusion/FusePetsTogetherDialog.h"
#include "game/hud/dialog/beasts/fusion/ResultsDialogFusePets.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

constexpr int kFusionLabStoreItem = 43;
/// The lab, a habitat for the second beast of the starter's species, and some.
constexpr int kLunar = 10'000;
/// Presses before the fusion counts as refused: the first feeder below the top level only shows a lesson, and a base
/// without all its crystals asks once more.
constexpr int kMostPresses = 6;

const SavedBeast* find(const std::vector<SavedBeast>& beasts, int index) {
    const auto found = std::ranges::find(beasts, index, &SavedBeast::index);
    return found == beasts.end() ? nullptr : &*found;
}

TEST_F(Journey, TwoBeastsOfOneSpeciesFuseIntoTheBaseOneEchelonHigherAndTheFeederIsGoneAfterARestart) {
    // A beast may be given up only while more than three others stay at home, so the starter gets two of its kind.
    start(Save::afterTutorial().withLunar(kLunar).withStarterKin(2, 1));
    buyBuilding(kFusionLabStoreItem);
    const std::vector<SavedBeast> before = savedBeasts();

    tapBuilding(BM::kBuildingTypeFusion).tap("FusePetsTogetherButtonMC").readNotices();
    const auto dialog = DialogManager::getDialogByType<FusePetsTogetherDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->basePet() && dialog->feederPet()) << "the starter and its kin make a pair";
    const int base = dialog->basePet()->getIndex();
    const int feeder = dialog->feederPet()->getIndex();
    savePicture("journey-fusion-pair");
    for (int press = 0; press < kMostPresses && !dialog->isClosed(); ++press) {
        if (DialogManager::getActive() == dialog) {
            tap(FusePetsTogetherDialog::kFuseButton);
        } else if (refCast<ConfirmationDialogFusePets>(DialogManager::getActive())) {
            tap("OkButtonMC");
        } else {
            readNotices();
        }
        // The feeder's portrait rises before the fusion starts.
        wait(std::chrono::seconds(3));
    }
    ASSERT_TRUE(dialog->isClosed()) << "the fusion started";
    const auto fusing = timeLeft(BM::kBuildingTypeFusion);
    ASSERT_GT(fusing.count(), 0) << "the lab is at work";
    waitUntilDone(BM::kBuildingTypeFusion).tapBuilding(BM::kBuildingTypeFusion);
    const auto results = DialogManager::getDialogByType<ResultsDialogFusePets>();
    ASSERT_TRUE(results) << "the lab shows what the fusion gave";
    savePicture("journey-fusion-results");

    restart();
    const std::vector<SavedBeast> after = savedBeasts();
    EXPECT_EQ(after.size(), before.size() - 1);
    ASSERT_TRUE(find(before, base));
    const SavedBeast* fused = find(after, base);
    ASSERT_TRUE(fused) << "the base beast lives on";
    EXPECT_EQ(fused->echelon, find(before, base)->echelon + 1);
    EXPECT_FALSE(fused->inFusion);
    EXPECT_NE(fused->habitat, 0) << "back at home";
    EXPECT_FALSE(find(after, feeder)) << "the feeder is gone";
}

}  // namespace
}  // namespace driftkin::test
