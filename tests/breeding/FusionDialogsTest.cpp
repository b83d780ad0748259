// The fusion of two beasts of one species: the choice, its questions, the rise of the feeder and the results.

#include "breeding/BreedingFixture.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/fusion/ConfirmationDialogFusePets.h"
#include "game/hud/dialog/beasts/fusion/FusePetsTogetherDialog.h"
#include "game/hud/dialog/beasts/fusion/ResultsDialogFusePets.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/BeastListLayout.h"

namespace driftkin {
namespace {

// Frames given to the rise of the feeder and what follows it. The accepting test runs them after
// the rest and finds the dialog closed; the refusing test runs them and finds the controls free
// again.
constexpr int kDanceFrames = 200;

// Each test starts with one fusion building, two housed beasts that can form a pair, and two
// further beasts in another habitat. The dialog picks the pair itself, so the tests ask it for its
// choice instead of assuming that it took these two.
class Fusion : public test::BreedingTest {
protected:
    // A failed ASSERT in here is fatal to the set-up, and the test body is then not run on half a
    // household.
    void SetUp() override {
        BreedingTest::SetUp();
        fusionLab = addBuilding(BM::kBuildingTypeFusion);
        base = housedPet(30);
        feeder = housedPet(30);
        // Enough beasts at home that one may be given up, and the feeder tutorial already seen.
        const auto second = addBuilding(BM::kBuildingTypeHabitat);
        for (int i = 0; i < 2; ++i) {
            const auto other = addPet();
            ASSERT_EQ(BM::scheduleAppointment(*second, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                              {.petIndex = other->getIndex()}),
                      BM::kAppointmentErrorNone);
        }
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogFuseFeederNotMax);
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogFusion);
    }

    // The frames run before the dialog is handed out, so a test reads texts and portraits that
    // have had time to fill.
    Ref<FusePetsTogetherDialog> open() {
        const auto dialog = refCast<FusePetsTogetherDialog>(HudCreationManager::fuseTogetherDialog(*fusionLab));
        settle(3);
        return dialog;
    }

    /// Presses fuse and accepts every question that follows.
    void fuseAndAccept(FusePetsTogetherDialog& dialog) {
        tap(dialog, FusePetsTogetherDialog::kFuseButton);
        // At most two questions are answered, and a round that finds none does nothing. The frame
        // after each yes gives the next question time to reach the queue before the loop looks for
        // it.
        for (int i = 0; i < 2; ++i) {
            if (const auto question = queued<ConfirmationDialogFusePets>()) {
                tap(*question, "OkButtonMC");
                frames();
            }
        }
    }

    // The record is there even while nothing is being fused, so a test can ask it for
    // isScheduled() without a check for null.
    Ref<BuildingAppointmentDataVO> fusion() const {
        return BM::getAppointmentData(*fusionLab, BM::kAppointmentTypeFuse);
    }

    Ref<Tile> fusionLab;
    Ref<Pet> base;
    Ref<Pet> feeder;
};

TEST_F(Fusion, ItOffersTheStrongestBaseAndAFeederOfItsSpeciesWithWhatTheFusionAdds) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->basePet());
    ASSERT_TRUE(dialog->feederPet());
    // Two different beasts, yet the next line wants one id: id() tells the species, while the
    // comparison of references tells the individual.
    EXPECT_NE(dialog->basePet(), dialog->feederPet());
    EXPECT_EQ(dialog->basePet()->id(), dialog->feederPet()->id());
    EXPECT_EQ(textOf(*dialog, "baseAtk"), std::to_string(dialog->basePet()->attacki()));
    EXPECT_NE(textOf(*dialog, "timeToFuse"), "");
    savePicture("fusion");
}

TEST_F(Fusion, TheChosenBaseAndFeederStickOutWholeBesideTheMiddle) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // The parts between the two lists, passed to the layout check so that both lists are measured
    // against the same middle.
    const std::vector<std::string> middle{FusePetsTogetherDialog::kBasePortrait,
                                          FusePetsTogetherDialog::kFeederPortrait,
                                          FusePetsTogetherDialog::kFuseTimer,
                                          FusePetsTogetherDialog::kFuseButton,
                                          FusePetsTogetherDialog::kInfoButtonSymbol,
                                          "baseAtk",
                                          "atkIncrease",
                                          "baseDef",
                                          "defIncrease",
                                          "baseHlth",
                                          "hlthIncrease"};
    for (const char* name : {FusePetsTogetherDialog::kBaseList, FusePetsTogetherDialog::kFeederList}) {
        SCOPED_TRACE(name);
        const auto& list = dialog->child<PetListVerticalCenterLight>(name);
        // With a single entry, the chosen beast would have no neighbour to stick out from.
        ASSERT_GE(list.entries().size(), 2U);
        ASSERT_TRUE(list.getSelectedObject());
        EXPECT_NE(list.getSelectedObject()->getDisplay()->x(), 0) << "the chosen one sticks out";
        EXPECT_THAT(test::beastListLayoutFaults(list, *dialog, middle), testing::IsEmpty());
    }
    savePicture("fusion-lists");
}

// The order of the checks follows the rise: the back key is refused at once, the portrait has
// moved shortly after the rest, and only the long run of frames ends in a scheduled fusion and a
// closed dialog.
TEST_F(Fusion, AcceptingStartsTheRiseAndThenTheFusionWhichClosesTheDialog) {
    const auto dialog = open();
    const auto chosenBase = dialog->basePet();
    // A plain reference to the portrait, last read while the dialog is still open.
    const display::DisplayObject& feederPortrait = *dialog->child(FusePetsTogetherDialog::kFeederPortrait).getDisplay();
    const double start = feederPortrait.y();
    EXPECT_GT(start, FusePetsTogetherDialog::kFusionDanceDistance) << "the feeder has room to rise";
    fuseAndAccept(*dialog);
    ASSERT_TRUE(dialog->isAnimating());
    dialog->onAndroidBackButton();
    EXPECT_FALSE(dialog->isClosed()) << "the back key waits for the fusion";
    frames(FusePetsTogetherDialog::kFusionDanceRest + 2);
    EXPECT_FALSE(dialog->isClosed()) << "the fusion waits for the rise";
    // The y axis points down, so a smaller y means that the portrait has risen.
    EXPECT_LT(feederPortrait.y(), start);
    frames(kDanceFrames);
    EXPECT_TRUE(dialog->isClosed());
    ASSERT_TRUE(fusion()->isScheduled());
    EXPECT_EQ(fusion()->getBasePetIndex(), chosenBase->getIndex());
}

TEST_F(Fusion, ARefusedFusionGivesTheControlsBack) {
    const auto dialog = open();
    const double start = dialog->child(FusePetsTogetherDialog::kFeederPortrait).getDisplay()->y();
    fuseAndAccept(*dialog);
    ASSERT_TRUE(dialog->isAnimating());
    // The feeder leaves for cryo storage before the rise ends, so the building refuses.
    BM::scheduleAppointment(*fusionLab, BM::kAppointmentTypeFuse, BM::kAppointmentSlotIdle,
                            {.basePet = base, .feederPet = feeder});
    // The building's fuse slot was filled during the rise, so the dialog's own attempt at the end
    // of these frames is turned down.
    frames(kDanceFrames);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_TRUE(queued<InfoDialog>()) << "the player is told";
    // The portrait must be back exactly where it began, or a second rise would start from a wrong
    // height.
    EXPECT_EQ(dialog->child(FusePetsTogetherDialog::kFeederPortrait).getDisplay()->y(), start);
    // This notice has to leave the queue first; otherwise the check after the next tap could find
    // it and pass without a new answer.
    queued<InfoDialog>()->close();
    frames();
    tap(*dialog, FusePetsTogetherDialog::kFuseButton);
    // The pair is no longer free, so the fuse button now answers with a reason.
    EXPECT_TRUE(queued<ConfirmationDialogFusePets>() || queued<InfoDialog>()) << "the fuse button works again";
    dialog->onAndroidBackButton();
    frames();
}

TEST_F(Fusion, DecliningTheQuestionChangesNothing) {
    const auto dialog = open();
    tap(*dialog, FusePetsTogetherDialog::kFuseButton);
    const auto question = queued<ConfirmationDialogFusePets>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->feederPet(), dialog->feederPet());
    question->onAndroidBackButton();
    frames();
    EXPECT_FALSE(dialog->isAnimating());
    EXPECT_FALSE(fusion()->isScheduled());
}

// The values 0 and 2 stand on either side of the limit: no stars without an echelon, and the frame
// "level2" for the second.
TEST_F(Fusion, TheResultsShowTheEchelonStarsOnlyFromTheFirstEchelon) {
    for (const int echelon : {0, 2}) {
        SCOPED_TRACE(echelon);
        base->setEchelon(echelon);
        const auto results = refCast<ResultsDialogFusePets>(
            HudCreationManager::resultsDialogFusePets(*base, PreviousPetStatsVO(12, 8, 30, 0, 0, 40)));
        settle(2);
        const auto& stars = results->child(ResultsDialogFusePets::kEchelonClip);
        EXPECT_EQ(stars.getDisplay()->visible(), echelon > 0);
        if (echelon > 0) EXPECT_EQ(stars.clip().currentLabel(), "level2");
        // The first of the earlier stats, 12, comes back as "(+12)", whatever the echelon.
        EXPECT_EQ(textOf(*results, "previousStats$getAttack"), "(+12)");
        if (echelon == 2) savePicture("fusion-results");
        results->close();
        frames();
    }
}

}  // namespace
}  // namespace driftkin
