// The pairing of two beasts on a breeding building, and the question before a breeding is cancelled.

#include "breeding/BreedingFixture.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/breeding/ConfirmationDialogCancelBreed.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/BeastListLayout.h"
#include "utils/RollTable.h"

namespace driftkin {
namespace {

// Opens the breeding dialog on the fixture's breeder and compares what it shows and does with the
// rules of BreedingManager and the player's stack of bred pairs. The tests of the dialog open it,
// read the beast selected in each list, act by drag, wheel or tap, let frames run, and then look
// at the lists, the texts or the breeder's appointment. Two orders meet here: a saved pair names
// the left beast first, while the rule calls and the appointment take the right beast as parent
// one. The last test asks the cancel question on its own, without that dialog.
class BreedingDialog : public test::BreederTest {
protected:
    Ref<StartBreedingDialog> open() {
        const auto dialog = refCast<StartBreedingDialog>(HudCreationManager::startBreedingDialog(*breeder));
        // The returned dialog has had three rounds of run loop, picture loader and frames, so its
        // lists and pictures are in place before a test reads them. A failed cast gives null,
        // which the callers that assert on the result catch.
        settle(3);
        return dialog;
    }

    static Ref<Pet> centred(StartBreedingDialog& dialog, const char* list) {
        return dialog.child<PetListVerticalCenterLight>(list).selectedPet();
    }

    Ref<BuildingAppointmentDataVO> breeding() const {
        return BM::getAppointmentData(*breeder, BM::kAppointmentTypeBreed);
    }
};

TEST_F(BreedingDialog, WithoutAnEarlierPairTheListsOpenOnTwoBeastsAndShowTheirTimeAndOdds) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    const auto left = centred(*dialog, StartBreedingDialog::kSelectorLeft);
    const auto right = centred(*dialog, StartBreedingDialog::kSelectorRight);
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    EXPECT_TRUE(dialog->isReady());
    // Compared with the tutorial's own answer instead of a fixed true, so the check holds whether
    // or not the tutorial lets this player breed.
    EXPECT_EQ(enabled(*dialog, StartBreedingDialog::kBreedButton), TutorialManager::canBreed());
    EXPECT_EQ(textOf(*dialog, StartBreedingDialog::kTimeToBreed),
              TimeManager::secsToString(BreedingManager::getBreedingTimeSeconds(*right->tag, *left->tag, breeder)));
    // Tags and levels both go in right beast first. Swapping only one of the two would pair a
    // beast's tag with the other's level.
    auto odds = BreedingManager::getChildRarityRollTableByTag(*right->tag, *left->tag, right->level(), left->level(),
                                                              player().getLevel())
                    .getTable();
    ASSERT_FALSE(odds.empty());
    EXPECT_EQ(textOf(*dialog, "rarity0"), MonsterRarityManager::getRarity(odds[0].index)->m_Name);
    // The bars fill from index 0 without gaps: with two rarities in the table, bars 0 and 1 are
    // shown and bars 2 to 5 must be hidden.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(shown(*dialog, "rarityBar" + std::to_string(k)), k < odds.size());
    const auto elements = BreedingManager::getChildElementRollTable(*right->tag, *left->tag).getTable();
    for (int k = 0; k < StartBreedingDialog::kMaxElementsFromBreeding; ++k) {
        const std::string icon = "element" + std::to_string(k);
        EXPECT_EQ(shown(*dialog, icon), k < static_cast<int>(elements.size()));
        // The player has not yet bred this pair, so a possible child element appears as a mystery
        // and not as its own icon. Slots past the end of the table are hidden, and their label is
        // not looked at.
        if (k < static_cast<int>(elements.size())) EXPECT_EQ(dialog->child(icon).clip().currentLabel(), "mystery");
    }
    savePicture("breeding");
}

TEST_F(BreedingDialog, TheChosenParentsStickOutWholeIntoABandThatTheMiddleLeavesFree) {
    addBuilding(BM::kBuildingTypeHabitat);
    // Levels 2 to 5 give four more beasts beside the two parents, enough for the check below that
    // the left list has at least four entries.
    for (int level = 2; level < 6; ++level) addPet(level);
    BM::findHomesForWaywardPets();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    std::vector<std::string> middle{"petLeft", "petRight", StartBreedingDialog::kTimeToBreed,
                                    StartBreedingDialog::kBreedButton, StartBreedingDialog::kInfoButton};
    for (int k = 0; k < 6; ++k) {
        middle.push_back("rarity" + std::to_string(k));
        middle.push_back("rarityBar" + std::to_string(k));
        if (k < StartBreedingDialog::kMaxElementsFromBreeding) middle.push_back("element" + std::to_string(k));
    }
    auto& left = dialog->child<PetListVerticalCenterLight>(StartBreedingDialog::kSelectorLeft);
    auto& right = dialog->child<PetListVerticalCenterLight>(StartBreedingDialog::kSelectorRight);
    ASSERT_GE(left.entries().size(), 4U);
    // While the lists move, the entries pass over the middle; at rest they leave it free.
    const auto check = [&](const char* when, bool atRest) {
        SCOPED_TRACE(when);
        // An empty list switches off only the rule about the free middle; the other layout checks
        // still run while the lists move.
        const std::vector<std::string> free = atRest ? middle : std::vector<std::string>{};
        EXPECT_THAT(test::beastListLayoutFaults(left, *dialog, free), testing::IsEmpty());
        EXPECT_THAT(test::beastListLayoutFaults(right, *dialog, free), testing::IsEmpty());
        const auto chosenLeft = left.getSelectedObject();
        const auto chosenRight = right.getSelectedObject();
        // An ASSERT inside a lambda leaves the lambda only, so after a failure here the test goes
        // on to its next step.
        ASSERT_TRUE(chosenLeft && chosenRight);
        EXPECT_LE(chosenLeft->getDisplay()->getBounds(nullptr).right(), chosenRight->getDisplay()->getBounds(nullptr).x)
            << "the two parents meet without overlapping";
    };
    check("as it opens", true);
    savePicture("breeding-lists");

    // Half an entry up: the entries on either side of the line stick out part of the way.
    const auto window = [](const PetListVerticalCenterLight& list) {
        // The bounds of the mask, not of the whole list, give the visible window. They are taken
        // in the same coordinates as the points passed to drag.
        return list.getChildElementByDisplayType<HudElement>("MaskObjectMC")->getDisplay()->getBounds(nullptr);
    };
    const Rect leftWindow = window(left);
    const Point from{leftWindow.x + 150, leftWindow.y + leftWindow.height / 2};
    // Both later points are measured from the start, so the whole pull is 58 upwards, not 78. The
    // pointer stays down until release, which lets the check see the list held between two
    // entries.
    drag({from, from - Point{0, 20}, from - Point{0, 58}});
    frames();
    check("while dragged", false);
    release();
    // The released list needs time to come to rest on an entry; checked sooner, an entry could
    // still lie over the middle.
    settle(30);
    check("once settled", true);

    // Each list is moved from its own column only: a drag over the middle, next to either list, moves neither.
    const Rect rightWindow = window(right);
    const auto dragAt = [&](double x, double by) {
        const Point start{x, rightWindow.y + rightWindow.height / 2};
        // The pull is split into equal steps from the start: with by = 120 the pointer passes
        // offsets 40, 80 and 120.
        drag({start, start + Point{0, by / 3}, start + Point{0, 2 * by / 3}, start + Point{0, by}});
        frames();
        release();
        settle(30);
    };
    // Read only now, because the drag above may already have changed the left list's choice.
    const auto leftChoice = left.selectedPet();
    const auto rightChoice = right.selectedPet();
    // Halfway between the facing edges of the two windows. With edges at 400 and 600 this is 500,
    // and the drags start at 440 and 560, one nearer to each list.
    const double between = (leftWindow.right() + rightWindow.x) / 2;
    for (const double x : {between - 60, between + 60}) {
        // Both directions are tried, since a list standing at its first or last entry could ignore
        // a pull one way and hide a wrong reaction.
        for (const double by : {120.0, -120.0}) {
            dragAt(x, by);
            EXPECT_EQ(left.selectedPet(), leftChoice) << "a drag at " << x;
            EXPECT_EQ(right.selectedPet(), rightChoice) << "a drag at " << x;
        }
    }
    // The counterpart to the drags over the middle: a pull of the same length inside the right
    // list's own window does change its choice, so the earlier ones were long enough to have been
    // noticed.
    dragAt(rightWindow.right() - 150, -120);
    EXPECT_NE(right.selectedPet(), rightChoice);
    check("after the right list moved", true);
}

// A notch of the wheel over either list chooses the neighbouring beast in it, a notch towards the player the next one
// down, and the dialog shows the new pair's time; the other list keeps its choice.
TEST_F(BreedingDialog, EachNotchOfTheWheelChoosesTheNeighbouringBeastInTheListUnderThePointer) {
    addBuilding(BM::kBuildingTypeHabitat);
    for (int level = 2; level < 6; ++level) addPet(level);
    BM::findHomesForWaywardPets();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    for (const char* name : {StartBreedingDialog::kSelectorLeft, StartBreedingDialog::kSelectorRight}) {
        SCOPED_TRACE(name);
        auto& list = dialog->child<PetListVerticalCenterLight>(name);
        auto& other = dialog->child<PetListVerticalCenterLight>(name == StartBreedingDialog::kSelectorLeft
                                                                    ? StartBreedingDialog::kSelectorRight
                                                                    : StartBreedingDialog::kSelectorLeft);
        const auto& entries = list.entries();
        ASSERT_GE(entries.size(), 4U);
        // Gives the position of the selected entry. A selection that is not among the entries
        // would give entries.size(), which matches no expected position.
        const auto at = [&] { return std::ranges::find(entries, list.getSelectedObject()) - entries.begin(); };
        // Taken once before the wheel turns, so both the notch and the notch back are held against
        // the same beast.
        const Ref<Pet> otherChoice = other.selectedPet();
        const Point over = list.getMaskRectangle().center();
        const auto turn = [&](int notches, std::ptrdiff_t expected, const char* when) {
            stage->wheel(over, notches);
            settle(3);
            // After three rounds the list must already be at rest on its new entry: a notch steps
            // to the neighbour and does not leave the list gliding as a flick would.
            EXPECT_FALSE(list.m_IsInFlickingState) << when;
            EXPECT_EQ(at(), expected) << when;
            EXPECT_EQ(list.selectedPet(), entries[static_cast<std::size_t>(expected)]->getTargetPet()) << when;
            EXPECT_EQ(other.selectedPet(), otherChoice) << when << ": the other list keeps its beast";
            // Both choices are read again after every turn, because the expected time belongs to
            // the new pair and not to the one the dialog opened with.
            const auto right = centred(*dialog, StartBreedingDialog::kSelectorRight);
            const auto left = centred(*dialog, StartBreedingDialog::kSelectorLeft);
            EXPECT_EQ(
                textOf(*dialog, StartBreedingDialog::kTimeToBreed),
                TimeManager::secsToString(BreedingManager::getBreedingTimeSeconds(*right->tag, *left->tag, breeder)))
                << when;
        };
        const std::ptrdiff_t first = at();
        // The neighbour below is used unless the selection is the last entry. With six entries,
        // position 2 goes to 3 with notch -1, while position 5 goes to 4 with notch 1.
        const std::ptrdiff_t down = first + 1 < static_cast<std::ptrdiff_t>(entries.size()) ? first + 1 : first - 1;
        turn(down > first ? -1 : 1, down, "a notch to the neighbour");
        // The opposite notch must restore the first choice exactly, so the second pass starts from
        // the pair the dialog opened with.
        turn(down > first ? 1 : -1, first, "a notch back");
    }
}

TEST_F(BreedingDialog, TheLastBredPairReopensOnItsOwnSidesUnlessItsSecondBeastIsBusy) {
    addBuilding(BM::kBuildingTypeHabitat);
    const auto third = addPet();
    const auto fourth = addPet();
    BM::findHomesForWaywardPets();
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "the second beast is fusing" : "both beasts are free");
        fourth->setInFusion(busy);
        // The first id belongs to the left list and the second to the right. The pair is saved
        // before the dialog opens, since opening is when the lists choose their beasts.
        player().setNewLastBredPetIds(third->getIndex(), fourth->getIndex());
        const auto dialog = open();
        ASSERT_TRUE(dialog);
        const auto& right = dialog->child<PetListVerticalCenterLight>(StartBreedingDialog::kSelectorRight);
        // Guards the index 1 used below for the busy case.
        ASSERT_GE(right.entries().size(), 2U);
        EXPECT_EQ(centred(*dialog, StartBreedingDialog::kSelectorLeft), third);
        // A busy second beast is not offered, and the right list moves on from the left one's first beast.
        EXPECT_EQ(centred(*dialog, StartBreedingDialog::kSelectorRight),
                  busy ? right.entries()[1]->getTargetPet() : fourth);
        EXPECT_TRUE(dialog->isReady());
        dialog->close();
        frames();
        // Takes away the pair saved in this pass, so that the next pass does not pile a second one
        // on the stack.
        player().removeLastBredPair();
    }
}

TEST_F(BreedingDialog, BreedingStartsTheAppointmentWithTheRightBeastAsFirstParentAndCloses) {
    const auto dialog = open();
    const auto left = centred(*dialog, StartBreedingDialog::kSelectorLeft);
    const auto right = centred(*dialog, StartBreedingDialog::kSelectorRight);
    // Puts the shown pair on the stack, so the last check can see that a successful breeding
    // removes it.
    player().setNewLastBredPetIds(left->getIndex(), right->getIndex());
    tap(*dialog, StartBreedingDialog::kBreedButton);
    frames();
    EXPECT_TRUE(dialog->isClosed());
    ASSERT_TRUE(breeding()->isScheduled());
    EXPECT_EQ(breeding()->getParentOnePetIndex(), right->getIndex());
    EXPECT_EQ(breeding()->getParentTwoPetIndex(), left->getIndex());
    EXPECT_TRUE(left->inBreeding());
    EXPECT_FALSE(player().getLastBredFirstPetFromStack()) << "the newest pair is taken off the stack";
}

TEST_F(BreedingDialog, ARefusedBreedingTellsThePlayerAndKeepsTheDialogOpen) {
    const auto dialog = open();
    // The parents are taken elsewhere after the dialog opened.
    const auto other = addBuilding(BM::kBuildingTypeBreeding);
    ASSERT_EQ(BM::scheduleAppointment(*other, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle,
                                      {.parentOnePet = parentOne, .parentTwoPet = parentTwo}),
              BM::kAppointmentErrorNone);
    player().setNewLastBredPetIds(parentOne->getIndex(), parentTwo->getIndex());
    tap(*dialog, StartBreedingDialog::kBreedButton);
    frames();
    EXPECT_FALSE(dialog->isClosed());
    // This looks at the dialog's own breeder, which must stay empty; the appointment made above
    // belongs to the other one.
    EXPECT_FALSE(breeding()->isScheduled());
    EXPECT_TRUE(queued<InfoDialog>());
    EXPECT_TRUE(player().getLastBredFirstPetFromStack()) << "the pair stays on the stack";
}

TEST_F(BreedingDialog, TheCancelQuestionAnswersOnceWithWhatWasChosen) {
    for (const bool accept : {true, false}) {
        // Collects every call of the callback, so the exact match below fails on a missing answer
        // as well as on a second one.
        std::vector<DialogResult> answers;
        const auto question = HudCreationManager::confirmationDialogCancelBreed(
            [&answers](DialogResult result) { answers.push_back(result); },
            {.title = "Cancel", .info = "Sure?", .tile = breeder});
        frames();
        // Declining goes through the back key, which must count as an answer of no and not close
        // the question in silence.
        accept ? tap(*question, "OkButtonMC") : question->onAndroidBackButton();
        frames();
        EXPECT_THAT(answers, testing::ElementsAre(accept ? kReturnTypeTrue : kReturnTypeFalse));
    }
}

}  // namespace
}  // namespace driftkin
