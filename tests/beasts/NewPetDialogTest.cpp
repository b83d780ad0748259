// The dialogs of a beast just hatched, of a crystal's gains, and the questions before a beast is sold.

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/NewPetStatsDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/PetSaveData.h"
#include "managers/battle/CombatManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// Starts with one species and an empty incubator. A test usually hatches a beast, works the
// buttons of the dialog that opens, and then checks the player's beasts and the incubator's
// appointment. The beast stays in the incubator until it is dealt with, so tapping again is enough
// to bring it back.
class NewPet : public test::RulesTest {
protected:
    void SetUp() override {
        // Has to come first, since the catalogue is read on the next line and at(0) throws when it
        // is empty.
        RulesTest::SetUp();
        species = MonsterManager::tagsArray.at(0);
        incubator = addBuilding(BM::kBuildingTypeIncubation);
    }

    /// Lays an egg in the incubator, lets it finish, and taps the incubator.
    Ref<NewPetDialog> hatch() {
        incubateEgg(*incubator, *species);
        return tapIncubator();
    }

    // The click alone is not enough: frames must run before the dialog is looked up. Returns null
    // if the tap opened no such dialog, so callers assert on the result before using it.
    Ref<NewPetDialog> tapIncubator() {
        BM::handleBuildingClick(*incubator);
        frames();
        return openDialog<NewPetDialog>();
    }

    // Goes through the whole queue without stopping, so the last dialog of the type wins. Null
    // means that none is queued, which the tests also use to check that a dialog has gone.
    template <class T>
    static Ref<T> openDialog() {
        Ref<T> found;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            if (const auto typed = refCast<T>(dialog)) found = typed;
        }
        return found;
    }

    // Looks the appointment up again on each call, so a check made after a sale sees the present
    // state and not an earlier one. While it is scheduled, the incubator counts as occupied.
    Ref<BuildingAppointmentDataVO> incubation() const {
        return BM::getAppointmentData(*incubator, BM::kAppointmentTypeIncubate, 0);
    }

    Ref<MonsterTag> species;
    Ref<Tile> incubator;
};

TEST_F(NewPet, AHatchedBeastIsShownWithItsRarityAndIsMarkedNewOnlyUntilItsSpeciesIsOwned) {
    const auto dialog = hatch();
    ASSERT_TRUE(dialog);
    const auto pet = dialog->getObject<Pet>(HudValueNames::kValuePet);
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->id(), species->id);
    EXPECT_TRUE(pet->inIncubation());
    EXPECT_EQ(textOf(*dialog, NewPetDialog::kRarityText), pet->getRarityName());
    EXPECT_EQ(textOf(*dialog, "pet$petName"), pet->petName());
    EXPECT_EQ(dialog->petPicture(), pet->getHudFilenameFullBody());
    EXPECT_TRUE(shown(*dialog, NewPetDialog::kNewText));
    savePicture("new-pet");
    // Closing does not move the beast out, which is why the second tap below can show it without
    // another egg.
    dialog->close();
    frames();

    // Ownership is noted by hand. The beast in the incubator is still the same one, so only this
    // entry can make the mark disappear.
    player().setMonsterEncounterDataOwned(species->id, 0);
    const auto again = tapIncubator();
    ASSERT_TRUE(again);
    EXPECT_FALSE(shown(*again, NewPetDialog::kNewText));
}

TEST_F(NewPet, TheBackKeyLeavesTheBeastInTheIncubatorAndTheNextTapShowsItAgain) {
    const auto dialog = hatch();
    ASSERT_TRUE(dialog);
    const auto pet = dialog->getObject<Pet>(HudValueNames::kValuePet);
    dialog->onAndroidBackButton();
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
    EXPECT_TRUE(pet->inIncubation());
    EXPECT_TRUE(incubation()->isScheduled());

    const auto again = tapIncubator();
    ASSERT_TRUE(again);
    // A new dialog is built around the same Pet object. A tap must not hatch a second beast from
    // an egg that has already been opened.
    EXPECT_NE(again, dialog);
    EXPECT_EQ(again->getObject<Pet>(HudValueNames::kValuePet), pet);
}

TEST_F(NewPet, ABeastCannotBeSoldUntilThePlayerOwnsFour) {
    addPet();
    addPet();
    const auto dialog = hatch();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(enabled(*dialog, NewPetDialog::kSellButton)) << "three beasts with the new one";
    // Tapping the disabled button must have no effect, so the check covers the behaviour as well
    // as the look.
    tap(*dialog, NewPetDialog::kSellButton);
    EXPECT_FALSE(openDialog<ConfirmationDialogSellPetFromIncubation>());
    dialog->close();
    frames();

    addPet();
    // Uses tapIncubator and not hatch, because a second egg would change the count. The fourth
    // beast is added between the two dialogs, so the new one has to count again.
    const auto withFour = tapIncubator();
    EXPECT_TRUE(enabled(*withFour, NewPetDialog::kSellButton));
}

TEST_F(NewPet, SellingTheHatchedBeastPaysFreesTheIncubatorAndClosesBothDialogs) {
    // Three beasts and the hatched one make the four that a sale requires.
    for (int i = 0; i < 3; ++i) addPet();
    const auto dialog = hatch();
    ASSERT_TRUE(dialog);
    const auto pet = dialog->getObject<Pet>(HudValueNames::kValuePet);
    // The balance and the price are read before the sale, while the beast still belongs to the
    // player.
    const int lunarBefore = player().currency();
    const int value = pet->calcSellValue();
    // With a price of 0 the balance check below would pass even if nothing had been paid.
    ASSERT_GT(value, 0);

    tap(*dialog, NewPetDialog::kSellButton);
    const auto question = openDialog<ConfirmationDialogSellPetFromIncubation>();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$infoText"), "Sell this beast for " + std::to_string(value) + " lunar?");
    EXPECT_EQ(textOf(*question, "info$infoTitle"), "Sell " + pet->petName() + "?");
    // The question also shows what the sale gives besides money, a rune that follows from the
    // beast's element and rarity.
    const auto rune = LootManager::getEvoRuneByElementAndRarity(pet->getElementId(), pet->tag->rarityId);
    EXPECT_EQ(question->getObject<LootTag>(HudValueNames::kValueLoot), rune);
    savePicture("sell-new-pet");

    tap(*question, ConfirmationDialogSellPet::kSellButton);
    // The frames let the answer close both dialogs. Without them the checks below could still find
    // them in the queue.
    frames();
    EXPECT_EQ(player().currency(), lunarBefore + value);
    EXPECT_FALSE(player().isPlayerPet(*pet));
    EXPECT_FALSE(incubation()->isScheduled()) << "the incubator is free again";
    EXPECT_FALSE(openDialog<NewPetDialog>());
    EXPECT_FALSE(openDialog<ConfirmationDialogSellPetFromIncubation>());
    // The rune the sale gives is this player's first, which brings its one-time explanation and nothing else.
    ASSERT_EQ(DialogManager::queuedDialogs().size(), 1U);
    const auto explanation = openDialog<TutorialDialog>();
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->tag()->m_Id, TutorialManager::kDialogFirstRune);
    // The explanation counts as viewed as soon as it is shown, so it will not come back with the
    // next rune.
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(TutorialManager::kDialogFirstRune));
}

TEST_F(NewPet, DecliningTheSaleClosesOnlyTheQuestion) {
    for (int i = 0; i < 3; ++i) addPet();
    const auto dialog = hatch();
    const auto pet = dialog->getObject<Pet>(HudValueNames::kValuePet);
    tap(*dialog, NewPetDialog::kSellButton);
    const auto question = openDialog<ConfirmationDialogSellPetFromIncubation>();
    ASSERT_TRUE(question);
    tap(*question, ConfirmationDialogSellPet::kNoThanksButton);
    frames();
    EXPECT_FALSE(openDialog<ConfirmationDialogSellPetFromIncubation>());
    // Compares with the dialog from before the question: it has to be the same one left open, not
    // a new one.
    EXPECT_EQ(openDialog<NewPetDialog>(), dialog);
    EXPECT_TRUE(player().isPlayerPet(*pet));
    EXPECT_TRUE(incubation()->isScheduled());
}

TEST_F(NewPet, TheSaleOfAnOwnedBeastAnswersItsCallerAndNamesTheBeastByItsGivenName) {
    const auto pet = addPet();
    pet->getSaveData()->setName("Sparky");
    std::vector<int> answers;
    // Opens the question for an owned beast and collects the answer. The callback holds answers by
    // reference, so the list must outlive both questions. The title passed in is replaced by one
    // made from the beast's name.
    const auto open = [&] {
        HudCreationManager::confirmationDialogSellPet([&](DialogResult result) { answers.push_back(result); },
                                                      {.title = "ignored", .pet = pet});
        frames();
        return openDialog<ConfirmationDialogSellPet>();
    };
    auto question = open();
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$infoTitle"), "Sell Sparky?");
    EXPECT_EQ(textOf(*question, "info$infoText"), "");
    tap(*question, ConfirmationDialogSellPet::kSellButton);
    question = open();
    // The back key has to answer too, and counts as a no. The caller is thus called exactly once
    // for each question, here with true and then false.
    question->onAndroidBackButton();
    frames();
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeTrue, kReturnTypeFalse));
    EXPECT_TRUE(player().isPlayerPet(*pet)) << "the caller sells";
}

TEST_F(NewPet, ACrystalsGainsAreCountedBeforeItAndItsShareAfter) {
    const auto pet = addPet(5);
    auto crystal = make<CrystalDataVO>();
    crystal->m_Attack = 12;
    crystal->m_Defense = 7;
    // Power is not a sum of the stats, so the gain is the power with the crystal added less the
    // power without it. The crystal is not fused yet, which is why its 12 and 7 are added by hand.
    const int gain =
        CombatManager::userFriendlyPower(pet->attack() + 12, pet->speed(), pet->defense() + 7, pet->maxHealth()) -
        pet->power();
    const auto dialog = refCast<NewPetStatsDialog>(HudCreationManager::newPetStatsDialog(*pet, *crystal));
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_EQ(textOf(*dialog, "previousStats$getAttack"), "(+12)");
    EXPECT_EQ(textOf(*dialog, "previousStats$getDefense"), "(+7)");
    EXPECT_EQ(dialog->gains().m_Power, gain);
    EXPECT_EQ(dialog->gains().m_Health, 0);
    EXPECT_EQ(textOf(*dialog, NewPetStatsDialog::kCrystalizationLevel), "") << "nothing while it is 0%";

    // The crystal is fused after the dialog opened; the next redraw counts it.
    const int most = pet->getCrystalEnhancementMax();
    // Makes sure that most / 3 is at least 1. Otherwise nothing would be fused and the share would
    // still be 0%.
    ASSERT_GT(most, 2);
    pet->incCrystalEnhancement(most / 3);
    dialog->updateDisplay();
    frames();
    // The share is cut to a whole percent, and multiplying before dividing keeps it from becoming
    // 0. With 3 of 9 it is 300 / 9, shown as 33%.
    EXPECT_EQ(textOf(*dialog, NewPetStatsDialog::kCrystalizationLevel),
              std::to_string(100 * pet->getCrystalEnhancement() / most) + "%");
    savePicture("crystal-gains");
    // No frames follow, so the button has to take the dialog out of the queue at once.
    tap(*dialog, NewPetStatsDialog::kDoneButton);
    EXPECT_FALSE(DialogManager::hasDialog());
}

}  // namespace
}  // namespace driftkin
