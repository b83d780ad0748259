// The dialogs of a new egg, from a breeder and from a battle, and the question before an egg is sold.

#include "breeding/BreedingFixture.h"
#include "game/hud/dialog/beasts/breeding/ConfirmationDialogSellEgg.h"
#include "game/hud/dialog/beasts/breeding/DealWithBattleEggDialog.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;

// Follows a new egg from the dialog that announces it to the incubator, to a sale, or back to
// where it waits. Bred eggs come from a breeding that is sped up and then collected by a click on
// the breeder; battle eggs come from the player's battle egg queue. The tests tap a dialog's
// button, run frames, and compare the dialog, the egg and the appointments with what was expected.
// What a dialog offers depends on the state set up beforehand: room in an incubator, the number of
// beasts and the room left for currency.
constexpr int kRareEggTutorial = 325;

// Adds the steps that the egg tests share to the fixture's breeder and two parents. The helpers
// look up appointments afresh at each call, so a test sees the state after its last tap.
class EggDialogs : public test::BreederTest {
protected:
    /// Breeds the two parents to the end and taps the breeder.
    Ref<NewEggDialog> eggFromBreeder() {
        // EXPECT is used because the helper returns a value, and ASSERT works only in functions
        // that return nothing. A refused breeding is reported here, and the callers then assert on
        // the dialog they get.
        EXPECT_EQ(BM::scheduleAppointment(*breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle,
                                          {.parentOnePet = parentOne, .parentTwoPet = parentTwo}),
                  BM::kAppointmentErrorNone);
        BM::speedUpAppointment(*breeder, BM::kAppointmentTypeBreed, 0);
        // The click has to come after the speed-up, since it is the finished breeding that makes
        // the breeder hand out its egg dialog.
        BM::handleBuildingClick(*breeder);
        frames();
        return queued<NewEggDialog>();
    }

    Ref<BuildingAppointmentDataVO> breeding() const {
        return BM::getAppointmentData(*breeder, BM::kAppointmentTypeBreed);
    }

    Ref<BuildingAppointmentDataVO> incubation(Tile& incubator) const {
        return BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate);
    }

    /// Answers the open sale question.
    void answerSale(bool accept) {
        const auto question = queued<ConfirmationDialogSellEgg>();
        // Ends only this helper when no question is open; the calling test carries on and its own
        // checks then fail.
        ASSERT_TRUE(question);
        tap(*question, accept ? ConfirmationDialogSellEgg::kSellButton : ConfirmationDialogSellEgg::kNoThanksButton);
        frames();
    }
};

TEST_F(EggDialogs, IncubatingABredEggMovesItIntoTheIncubatorFreesTheBreederAndRevealsTheChildElement) {
    // Built before the egg dialog opens, so the dialog finds room and shows the incubate button in
    // place of the one for a full incubator.
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    const auto dialog = eggFromBreeder();
    ASSERT_TRUE(dialog);
    const auto egg = dialog->getObject<EggDataVO>(HudValueNames::kValueEggData);
    ASSERT_TRUE(egg);
    // Kept as a number because the tap moves the egg out of the breeder; the species is later
    // compared with the egg in the incubator.
    const int speciesId = egg->getMonsterId();
    const auto species = MonsterManager::getTagByID(speciesId);
    ASSERT_TRUE(species);
    EXPECT_EQ(textOf(*dialog, "eggRarity"), species->rarity()->m_Name);
    EXPECT_TRUE(shown(*dialog, "IncubateDialogButtonMC"));
    EXPECT_FALSE(shown(*dialog, NewEggDialog::kIncubatorFullButton));
    savePicture("new-egg");

    const int seenBefore = player().getElementsSeenInBreeding(parentOne->getElementId(), parentTwo->getElementId());
    // The element must be unseen beforehand, or the last check of this test would pass without the
    // tap having recorded anything.
    EXPECT_FALSE(Player::hasThisElementBeenSeenInThisData(species->elementId, seenBefore));
    tap(*dialog, "IncubateDialogButtonMC");
    frames();

    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(incubation(*incubator)->getEggData()->getMonsterId(), speciesId);
    EXPECT_FALSE(breeding()->isScheduled()) << "the breeder is free for the next pair";
    EXPECT_FALSE(parentOne->inBreeding());
    const int seen = player().getElementsSeenInBreeding(parentOne->getElementId(), parentTwo->getElementId());
    EXPECT_TRUE(Player::hasThisElementBeenSeenInThisData(species->elementId, seen));
}

TEST_F(EggDialogs, WithEveryIncubatorBusyTheEggStaysInTheBreederAndTheBusyIncubatorIsShown) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    // Fills the incubator to its capacity, whatever that is: with a capacity of 2, slots 0 and 1
    // each get an egg, and no room is left for the bred one.
    for (int slot = 0; slot < BM::getAppointmentCapacity(*incubator, BM::kAppointmentTypeIncubate); ++slot) {
        // The filler eggs need a record in the save to hold their data, so each gets a new one
        // from the battle egg queue.
        auto waiting = make<EggDataVO>(save().m_BattleEggQueue.add());
        waiting->setMonsterId(MonsterManager::tagsArray.at(0)->id);
        ASSERT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                          {.eggData = waiting}),
                  BM::kAppointmentErrorNone);
    }

    const auto dialog = eggFromBreeder();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(shown(*dialog, "IncubateDialogButtonMC"));
    EXPECT_TRUE(shown(*dialog, NewEggDialog::kIncubatorFullButton));
    tap(*dialog, NewEggDialog::kIncubatorFullButton);
    frames();
    EXPECT_TRUE(dialog->isClosed());
    // The egg has nowhere to go, so the breeding that holds it must stay on the breeder; ending it
    // here would lose the egg.
    EXPECT_TRUE(breeding()->isScheduled());
    EXPECT_TRUE(breeding()->getEggData()->isValid());
    // Leading the player to the busy incubator must not bring the egg dialog straight back. It
    // returns only with the next click on the breeder.
    EXPECT_TRUE(queued<NewEggDialog>() == nullptr);

    BM::handleBuildingClick(*breeder);
    frames();
    EXPECT_TRUE(queued<NewEggDialog>()) << "the next tap shows the egg again";
}

TEST_F(EggDialogs, ASoldEggPaysWhatTheQuestionSaidAndADeclinedSaleKeepsTheEgg) {
    addBuilding(BM::kBuildingTypeIncubation);
    // A third beast beside the two parents, without which the sell button would be disabled.
    addPet();
    const auto dialog = eggFromBreeder();
    ASSERT_TRUE(dialog);
    const auto egg = dialog->getObject<EggDataVO>(HudValueNames::kValueEggData);
    // Worth and species are read while the egg is still there, since a sale takes it away.
    const int worth = egg->calcSellValue();
    const int speciesId = egg->getMonsterId();
    ASSERT_TRUE(enabled(*dialog, NewEggDialog::kSellButton));

    tap(*dialog, NewEggDialog::kSellButton);
    frames();
    const auto question = queued<ConfirmationDialogSellEgg>();
    ASSERT_TRUE(question);
    EXPECT_THAT(question->infoText(), testing::HasSubstr(std::to_string(worth)));
    savePicture("sell-egg");
    answerSale(false);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(egg->getMonsterId(), speciesId);

    // The balance just before the accepted sale. The whole worth must arrive: 100 with an egg
    // worth 40 becomes 140, provided the storage has room for it.
    const int lunar = player().currency();
    tap(*dialog, NewEggDialog::kSellButton);
    frames();
    answerSale(true);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(player().currency(), lunar + worth);
    EXPECT_FALSE(breeding()->isScheduled());
}

// What a sale pays beyond the room left in the lunar storage is lost; the question says so before the player sells.
TEST_F(EggDialogs, TheSaleQuestionSaysWhatTheStorageCannotTake) {
    addBuilding(BM::kBuildingTypeIncubation);
    addPet();
    const auto dialog = eggFromBreeder();
    ASSERT_TRUE(dialog);
    const int worth = dialog->getObject<EggDataVO>(HudValueNames::kValueEggData)->calcSellValue();
    // Keeps the loss above zero: the storage will be left with room for 10, so an egg worth 10 or
    // less would lose nothing.
    ASSERT_GT(worth, 10);
    // The message takes the amount that fits and the amount that is lost. For an egg worth 50
    // these are 10 and 40.
    const std::string lost = LocalizationManager::msg("storage_overflow_lunar", {"10", std::to_string(worth - 10)});

    tap(*dialog, NewEggDialog::kSellButton);
    frames();
    EXPECT_THAT(queued<ConfirmationDialogSellEgg>()->infoText(), testing::Not(testing::HasSubstr(lost)))
        << "with room for the whole sale, nothing is said of a loss";
    // The first question must be answered before the balance changes, so that the second tap opens
    // a new question that counts the room again.
    answerSale(false);

    // Leaves room for exactly 10, the amount the expected message names.
    player().setCurrency(player().getMaxCurrency() - 10);
    tap(*dialog, NewEggDialog::kSellButton);
    frames();
    const auto question = queued<ConfirmationDialogSellEgg>();
    ASSERT_TRUE(question);
    EXPECT_THAT(question->infoText(), testing::HasSubstr(lost));
    savePicture("sell-egg-at-the-cap");
    answerSale(false);
    EXPECT_FALSE(dialog->isClosed()) << "the player may keep the egg";
}

TEST_F(EggDialogs, AnEggCannotBeSoldByAPlayerWithFewerThanThreeBeasts) {
    // No beast is added here, so the player owns just the two parents.
    const auto dialog = eggFromBreeder();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(enabled(*dialog, NewEggDialog::kSellButton));
    // The tap checks that the disabled button also does nothing, beyond looking disabled.
    tap(*dialog, NewEggDialog::kSellButton);
    frames();
    EXPECT_FALSE(queued<ConfirmationDialogSellEgg>());
}

TEST_F(EggDialogs, OnlyAnEggOfTheSecondRarityOrRarerTellsOfRareEggsAndOnlyOnce) {
    const auto common = speciesOfOrder(0);
    const auto uncommon = speciesOfOrder(1);
    ASSERT_TRUE(common && uncommon);
    const auto tutorials = [] {
        int count = 0;
        // The cast gives null for dialogs of other types, so only tutorial dialogs are counted
        // among those queued.
        for (const auto& dialog : DialogManager::queuedDialogs()) count += refCast<TutorialDialog>(dialog) ? 1 : 0;
        return count;
    };
    auto egg = make<EggDataVO>(save().m_BattleEggQueue.add());
    egg->setMonsterId(common->id);
    // The common egg goes first, while the tutorial is still unseen, so a count of 0 can only come
    // from the rarity. After the uncommon egg the same count would prove nothing.
    HudCreationManager::newEggDialog(*egg, "building interaction", {});
    EXPECT_EQ(tutorials(), 0);
    egg->setMonsterId(uncommon->id);
    HudCreationManager::newEggDialog(*egg, "building interaction", {});
    EXPECT_EQ(tutorials(), 1);
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(kRareEggTutorial));
    // The same uncommon egg once more: the tutorial is now marked as viewed, so the count stays at
    // 1.
    HudCreationManager::newEggDialog(*egg, "building interaction", {});
    EXPECT_EQ(tutorials(), 1);
}

class BattleEggDialogs : public EggDialogs {
protected:
    Ref<EggDataVO> battleEgg() { return player().addEggToBattleEggQueue(MonsterManager::tagsArray.at(0)->id); }
};

TEST_F(BattleEggDialogs, TheEndOfBattleChoiceAnswersSoldIncubateOrNoChoice) {
    // The third beast that the sell case needs.
    addPet();
    struct Case {
        const char* how;
        DialogResult expected;
        // Whether the egg is still valid after the answer. Only a sale uses it up; choosing to
        // incubate reports the choice and leaves the egg itself untouched here.
        bool eggLeft;
    };
    for (const Case& c : {Case{"back key", kReturnTypeExit, true}, Case{"close button", kReturnTypeExit, true},
                          Case{"incubate", kReturnTypeFalse, true}, Case{"sell", kReturnTypeTrue, false}}) {
        SCOPED_TRACE(c.how);
        const auto egg = battleEgg();
        std::vector<DialogResult> answers;
        const auto dialog = HudCreationManager::dealWithBattleEggDialog(
            *egg, "wild battle victory", [&answers](DialogResult result) { answers.push_back(result); });
        frames();
        EXPECT_FALSE(shown(*dialog, NewBattleEggDialog::kSendToCargoButton));
        // A std::string makes the comparisons below compare the text and not the addresses of two
        // literals.
        const std::string how = c.how;
        if (how == "back key") dialog->onAndroidBackButton();
        if (how == "close button") tap(*dialog, DealWithBattleEggDialog::kCloseButton);
        if (how == "incubate") tap(*dialog, "IncubateDialogButtonMC");
        if (how == "sell") {
            tap(*dialog, DealWithBattleEggDialog::kSellButton);
            frames();
            // The sell button only opens the question; the battle dialog gives its answer once the
            // sale is accepted there.
            answerSale(true);
        }
        frames();
        EXPECT_THAT(answers, testing::ElementsAre(c.expected));
        EXPECT_EQ(egg->isValid(), c.eggLeft);
        // Clears the egg that the unsold cases leave behind before the next pass adds its own.
        egg->reset();
    }
}

TEST_F(BattleEggDialogs, TheEndOfBattleChoiceSaysWhyTheEggWaitsWhileNoIncubatorCanTakeIt) {
    // Its words say what the cargo says: not "put it in an incubator" while every incubator is busy, and its button,
    // which then leads to the busy incubator, does not offer to incubate.
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    // Opens a new dialog at each call, because the words depend on the incubators at that time.
    // The texts are read before the dialog closes and are returned as copies.
    const auto words = [this] {
        const auto egg = battleEgg();
        const auto dialog = HudCreationManager::dealWithBattleEggDialog(*egg, "wild battle victory", nullptr);
        frames();
        const std::string text = textOf(*dialog, DealWithBattleEggDialog::kInfoText);
        const std::string button = textOf(*dialog, eggdialogs::kIncubateLabel);
        dialog->close();
        frames();
        return std::pair(text, button);
    };
    EXPECT_EQ(words(),
              std::pair(LocalizationManager::msg("battle_egg_info"), LocalizationManager::msg("button_incubate")));
    // The same question is asked again with every slot taken, so the filled incubator is the only
    // difference between the two pairs of words.
    for (int slot = 0; slot < BM::getAppointmentCapacity(*incubator, BM::kAppointmentTypeIncubate); ++slot) {
        auto waiting = make<EggDataVO>(save().m_BattleEggQueue.add());
        waiting->setMonsterId(MonsterManager::tagsArray.at(0)->id);
        ASSERT_EQ(BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                          {.eggData = waiting}),
                  BM::kAppointmentErrorNone);
    }
    EXPECT_EQ(words(), std::pair(LocalizationManager::msg("battle_egg_no_room"),
                                 LocalizationManager::msg("button_incubator_full")));
}

TEST_F(BattleEggDialogs, AnEggKeptInTheCargoWaitsThereAndAnIncubatedOneLeavesIt) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    const auto egg = battleEgg();
    ASSERT_TRUE(player().checkBattleEggQueue());
    frames();
    // Not const, as the variable later takes the second dialog for the same egg.
    auto dialog = queued<NewBattleEggDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(shown(*dialog, NewBattleEggDialog::kSendToCargoButton)) << "the incubator has room";
    dialog->close();
    frames();
    // Closing the dialog without a choice must leave the egg in the queue, and the next check of
    // the queue announces it again.
    EXPECT_TRUE(player().hasBattleEgg());

    ASSERT_TRUE(player().checkBattleEggQueue());
    frames();
    dialog = queued<NewBattleEggDialog>();
    ASSERT_TRUE(dialog);
    // Read before the tap, which takes the egg out of the queue.
    const int speciesId = egg->getMonsterId();
    tap(*dialog, "IncubateDialogButtonMC");
    frames();
    EXPECT_FALSE(player().hasBattleEgg());
    EXPECT_EQ(incubation(*incubator)->getEggData()->getMonsterId(), speciesId);
}

}  // namespace
}  // namespace driftkin
