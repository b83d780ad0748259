// The dialog of a new crystal, and where the crystal goes when it closes.

#include "crystals/CrystalTest.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "managers/battle/ElementManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Opens the dialog for a crystal that is either already stored in the crystallizer or still
// waiting in the player's battle queue, and checks where the crystal is once the dialog has
// closed. A test sets up the crystal and the slots first, because the buttons offered depend on
// whether a slot is free. It then answers with a button or the back key and compares the recorded
// results, the queue entry and the number of stored crystals. Results are appended to a list, so
// an answer reported twice fails the comparison just as a wrong one does.
class NewCrystal : public test::CrystalTest {
protected:
    // Frames must run between the request and the lookup so that the dialog is up by then. The
    // result is null when no such dialog is queued.
    Ref<NewCrystalDialog> open(CrystalDataVO& crystal) {
        HudCreationManager::newCrystalDialog(crystal, [this](DialogResult result) { results.push_back(result); });
        frames();
        return queued<NewCrystalDialog>();
    }

    // Hands back the queue's own entry, not the crystal built here. The tests follow that entry to
    // see whether it is still queued and still valid. The attack of 12 and defence of 9 identify
    // the crystal after it has moved to a slot.
    Ref<CrystalDataVO> queuedCrystal() {
        return player().addCrystalToBattleQueue(*crystalOf(ElementManager::nameToId("flame"), 12, 9));
    }

    int storedCount() const {
        return static_cast<int>(
            BM::getAppointmentDatas(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotScheduled)
                .size());
    }

    std::vector<DialogResult> results;
};

TEST_F(NewCrystal, AStoredCrystalOffersDoneAndTheCrystallizerAndDoneChangesNothing) {
    // This crystal already has its slot, so Done has nothing left to place: the count stays at 1
    // and the attack at 7.
    const auto stored = store(*crystalOf(ElementManager::nameToId("snow"), 7, 4));
    const auto dialog = open(*stored);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shown(*dialog, NewCrystalDialog::kDoneButton));
    EXPECT_TRUE(shown(*dialog, NewCrystalDialog::kToCrystalizerButton));
    EXPECT_FALSE(shown(*dialog, NewCrystalDialog::kSellButton));
    EXPECT_FALSE(shown(*dialog, NewCrystalDialog::kCargoButton));
    EXPECT_EQ(textOf(*dialog, "crystal$getAttack"), "7");
    savePicture("new-crystal-stored");
    tap(*dialog, NewCrystalDialog::kDoneButton);
    EXPECT_EQ(results, std::vector{kReturnTypeDone});
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(stored->getAttack(), 7);
}

TEST_F(NewCrystal, WithEveryStorageSlotTakenACargoCrystalOffersSellAndCargoAndStaysInTheCargo) {
    fillStorage();
    // The count is read instead of written as a number, so the test holds for whatever number of
    // slots the storage has.
    const int full = storedCount();
    const auto crystal = queuedCrystal();
    const auto dialog = open(*crystal);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(shown(*dialog, NewCrystalDialog::kDoneButton));
    EXPECT_TRUE(shown(*dialog, NewCrystalDialog::kSellButton));
    EXPECT_TRUE(shown(*dialog, NewCrystalDialog::kCargoButton));
    savePicture("new-crystal-cargo");
    tap(*dialog, NewCrystalDialog::kCargoButton);
    EXPECT_EQ(results, std::vector{kReturnTypeCargo});
    EXPECT_TRUE(player().isCrystalInQueue(*crystal));
    EXPECT_EQ(storedCount(), full);
}

// The campaign button shows a waiting crystal first; what the player meant to do comes after it only once the crystal
// is kept in the cargo, so that a crystal with no slot never stands between the player and battle.
TEST_F(NewCrystal, ACrystalFromTheCargoGoesOnOnlyOnceItIsKeptThere) {
    fillStorage();
    const auto crystal = queuedCrystal();
    int goneOn = 0;
    // A true return means that a waiting crystal is being shown and the given action is held back
    // for now.
    ASSERT_TRUE(player().checkBattleCrystalQueue([&goneOn] { ++goneOn; }));
    frames();
    auto dialog = queued<NewCrystalDialog>();
    ASSERT_TRUE(dialog);
    dialog->onAndroidBackButton();
    frames();
    EXPECT_EQ(goneOn, 0) << "the back key is no choice to keep it";

    // Asking again works only because the back key left the crystal in the queue.
    ASSERT_TRUE(player().checkBattleCrystalQueue([&goneOn] { ++goneOn; }));
    frames();
    dialog = queued<NewCrystalDialog>();
    ASSERT_TRUE(dialog);
    tap(*dialog, NewCrystalDialog::kCargoButton);
    // Exactly one, not two: the action given with the dismissed dialog is dropped and does not run
    // late.
    EXPECT_EQ(goneOn, 1);
    EXPECT_TRUE(player().isCrystalInQueue(*crystal));
}

TEST_F(NewCrystal, ACargoCrystalGoesIntoASlotThatHasBecomeFreeWhenTheDialogCloses) {
    const auto crystal = queuedCrystal();
    const auto dialog = open(*crystal);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shown(*dialog, NewCrystalDialog::kDoneButton)) << "a slot is free";
    // The crystal is still only in the queue here. Closing the dialog moves it to the free slot.
    tap(*dialog, NewCrystalDialog::kDoneButton);
    EXPECT_EQ(results, std::vector{kReturnTypeDone});
    EXPECT_FALSE(player().isCrystalInQueue(*crystal) && crystal->isValid()) << "the cargo entry is freed";
    EXPECT_FALSE(crystal->isValid());
    // This has to stop the test on failure, because front() on an empty list below is undefined.
    ASSERT_EQ(storedCount(), 1);
    const auto slot =
        BM::getAppointmentDatas(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotScheduled)
            .front();
    // The queue entry is no longer valid, so the values are read from the slot. They must be the
    // 12 and 9 that queuedCrystal() gave.
    EXPECT_EQ(slot->getCrystalData()->getAttack(), 12);
    EXPECT_EQ(slot->getCrystalData()->getDefense(), 9);
}

TEST_F(NewCrystal, SellingACargoCrystalPaysItsValueOnceAndDecliningKeepsIt) {
    fillStorage();
    const auto crystal = queuedCrystal();
    // Read before the sale, since the entry is invalid afterwards. It must be above zero, or the
    // check of the payment would also pass when nothing is paid.
    const int value = crystal->getSellValue();
    ASSERT_GT(value, 0);
    const auto dialog = open(*crystal);
    ASSERT_TRUE(dialog);

    tap(*dialog, NewCrystalDialog::kSellButton);
    auto question = queued<ConfirmationDialog>();
    // The comparison makes sure that the lookup found a new question and not the crystal dialog
    // itself.
    ASSERT_TRUE(question && question != dialog);
    EXPECT_NE(textOf(*question, "info$infoText").find(std::to_string(value)), std::string::npos);
    tap(*question, "CancelButtonMC");
    EXPECT_EQ(queued<NewCrystalDialog>(), dialog) << "a declined sale leaves the dialog open";
    EXPECT_TRUE(results.empty());

    // Taken just before the accepted sale. With a balance of 100 and a value of 30, the result has
    // to be 130; 160 would mean that the sale was paid twice.
    const int lunar = player().getGameVar("currency");
    tap(*dialog, NewCrystalDialog::kSellButton);
    question = queued<ConfirmationDialog>();
    ASSERT_TRUE(question && question != dialog);
    tap(*question, "OkButtonMC");
    EXPECT_EQ(results, std::vector{kReturnTypeSell});
    EXPECT_EQ(player().getGameVar("currency"), lunar + value);
    EXPECT_FALSE(crystal->isValid()) << "its cargo entry is free again";
    EXPECT_FALSE(queued<NewCrystalDialog>());
}

TEST_F(NewCrystal, TheBackKeyAcceptsAndStillPlacesTheCrystal) {
    const auto crystal = queuedCrystal();
    const auto dialog = open(*crystal);
    ASSERT_TRUE(dialog);
    // The back key reports True instead of Done, yet the crystal is stored all the same, so
    // placing it depends on the dialog closing and not on which button was used.
    dialog->onAndroidBackButton();
    frames();
    EXPECT_EQ(results, std::vector{kReturnTypeTrue});
    EXPECT_EQ(storedCount(), 1);
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST_F(NewCrystal, TheCrystallizerButtonOpensTheCrystallizerUnlessItIsBusyCrystallizing) {
    addBuilding(BM::kBuildingTypeHabitat);
    // Marked as seen so that the tutorial does not get in the way of the dialog this test waits
    // for.
    TutorialManager::setTutorialDialogViewed(CrystalizePetDialog::kCrystallizerTutorialDialog);
    addPet(6);
    const auto busy = addPet(4);
    BM::findHomesForWaywardPets();
    const auto stored = store(*crystalOf(ElementManager::nameToId("flame"), 7, 4));

    auto dialog = open(*stored);
    tap(*dialog, NewCrystalDialog::kToCrystalizerButton);
    EXPECT_EQ(results, std::vector{kReturnTypeCrystalizer});
    const auto crystallizerDialog = queued<CrystalizePetDialog>();
    ASSERT_TRUE(crystallizerDialog);
    // Closed here so that the last lookup cannot find this first dialog and mistake it for a
    // second one.
    crystallizerDialog->close();
    frames();

    // Puts the crystallizer to work. Without this appointment the second half would merely repeat
    // the first, so a refusal ends the test.
    ASSERT_EQ(BM::scheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotIdle,
                                      {.petIndex = busy->getIndex()}),
              BM::kAppointmentErrorNone);
    results.clear();
    dialog = open(*stored);
    tap(*dialog, NewCrystalDialog::kToCrystalizerButton);
    // The answer is the same as when the crystallizer was idle. The difference shows only in the
    // dialog that does not open.
    EXPECT_EQ(results, std::vector{kReturnTypeCrystalizer});
    EXPECT_FALSE(queued<NewCrystalDialog>());
    EXPECT_FALSE(queued<CrystalizePetDialog>());
}

}  // namespace
}  // namespace driftkin
