// Buying what an action lacks: the lunar, dust and stargem shortfall dialogs, the spending questions, and fuel.

#include "engine/tags/RewardTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Checks the dialogs that sell a player what an action lacks, from the price shown to the balances
// left afterwards. A test asks HudCreationManager for a dialog, passes it through open(), which
// runs frames and casts it to the expected type, then taps a button or presses the back key. The
// callbacks from recorder() and fuelRecorder() append to two vectors, which show how many answers
// came, in which order and with which code. Prices follow from the tuning and the balances in
// SetUp, so changing either changes the numbers expected throughout.
class ShortfallDialogs : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // 10 lunar or 2 dust a stargem, on a straight line; fuel costs a stargem each.
        test::setTuning(Macro::kLunarToStarGems, {{10, 10, 1}});
        test::setTuning(Macro::kDustToStarGems, {{2, 1}});
        test::setTuning(Macro::kFuelToStargemCost, {{1, 1}});
        // Expected prices start from these balances: an action for 1000 lunar lacks 700, which
        // costs 70 stargems, and one for 50 dust lacks 40, which costs 20.
        player().setCurrency(300);
        player().setDust(10);
        player().setCurrency2(500);
    }

    /// Records every answer of a dialog.
    ConfirmationCallback recorder() {
        // The callback captures the fixture, so it must not be called once the test has ended.
        return [this](DialogResult result) { answers.push_back(result); };
    }
    FuelPurchaseCallback fuelRecorder() {
        // The second value is the fuel that the caller still has to buy. It is 0 when the dialog
        // has bought the fuel itself or when none is missing.
        return [this](DialogResult result, double fuel) { fuelAnswers.emplace_back(result, fuel); };
    }

    // Finds a dialog that the code under test opened by itself, such as the stargem shortfall
    // after a failed purchase. The newest is at the back of the queue, and an empty queue gives
    // null.
    Ref<Dialog> topDialog() const {
        return DialogManager::queuedDialogs().empty() ? nullptr : DialogManager::queuedDialogs().back();
    }
    template <class T>
    Ref<T> open(const Ref<Dialog>& dialog) {
        // The dialog already exists when this runs, since the argument is evaluated first. The
        // frames let it come up before a test reads its texts or taps it.
        frames();
        return refCast<T>(dialog);
    }

    std::vector<DialogResult> answers;
    std::vector<std::pair<DialogResult, double>> fuelAnswers;
};

TEST_F(ShortfallDialogs, TheLunarShortfallSellsExactlyWhatIsMissingAndLetsTheActionRunAgain) {
    // The amount passed is the whole price of the action. The dialog subtracts what the player
    // holds to find the shortfall.
    const auto dialog = open<InsufficientFundsLunarDialog>(
        HudCreationManager::insufficientFundsLunarDialog(recorder(), {.lunarAmount = 1000}));
    ASSERT_TRUE(dialog);
    savePicture("shortfall-lunar");
    EXPECT_EQ(textOf(*dialog, "info$infoTitle"), "Not Enough Funds");
    EXPECT_THAT(textOf(*dialog, "info$infoText"), testing::HasSubstr("700"));
    EXPECT_EQ(dialog->remainingLunarToStargems(), 70);
    EXPECT_EQ(textOf(*dialog, "info$remainingLunarToStargems"), "70");

    tap(*dialog, InsufficientFundsLunarDialog::kBuyButton);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(answers, std::vector{kReturnTypeTrue});
    // 500 - 70 stargems leaves 430, and 300 + 700 lunar gives exactly the 1000 needed, so the
    // action can be paid for when the caller repeats it on the true answer.
    EXPECT_EQ(player().getCurrency2(), 430);
    EXPECT_EQ(player().getCurrencyByType("currency"), 1000);
}

TEST_F(ShortfallDialogs, TheTotalIsShownButTheShortfallIsPricedAndAModifierBendsThePrice) {
    const auto total = open<InsufficientFundsLunarDialog>(HudCreationManager::insufficientFundsLunarDialog(
        recorder(), {.lunarAmount = 1000, .totalCost = 12000, .info = "alliance_cannot_afford_alliance"}));
    // The total goes into the text alone. The price still comes from 1000 - 300 = 700 lunar, not
    // from the 12,000.
    EXPECT_THAT(total->infoText(), testing::HasSubstr("12,000"));
    EXPECT_EQ(total->remainingLunarToStargems(), 70);
    total->close();

    const auto bent = open<InsufficientFundsLunarDialog>(
        HudCreationManager::insufficientFundsLunarDialog(recorder(), {.lunarAmount = 1300, .modifier = 0.9}));
    // The modifier is an exponent on the stargem price. 1300 - 300 = 1000 lunar costs 100 stargems
    // on the straight line, and 100 to the power of 0.9 is about 63.1, cut down to 63.
    EXPECT_EQ(bent->remainingLunarToStargems(), static_cast<int>(std::pow(100, 0.9)));
    tap(*bent, InsufficientFundsLunarDialog::kBuyButton);
    // The first dialog was closed without a purchase, so the 63 stargems come off the full 500.
    EXPECT_EQ(player().getCurrency2(), 500 - static_cast<int>(std::pow(100, 0.9)));
}

TEST_F(ShortfallDialogs, DecliningOrTheBackKeyAnswersNoAndChangesNothing) {
    const auto declined = open<InsufficientFundsLunarDialog>(
        HudCreationManager::insufficientFundsLunarDialog(recorder(), {.lunarAmount = 1000}));
    tap(*declined, "CancelButtonMC");
    const auto backed = open<InsufficientFundsDustDialog>(
        HudCreationManager::insufficientFundsDustDialog(recorder(), {.dustAmount = 50}));
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(declined->isClosed());
    EXPECT_TRUE(backed->isClosed());
    // Both ways out answer, and with the same code, so a caller waiting for the callback hears of
    // a refusal however it was made.
    EXPECT_EQ(answers, (std::vector{kReturnTypeFalse, kReturnTypeFalse}));
    EXPECT_EQ(player().getCurrency2(), 500);
    EXPECT_EQ(player().getCurrencyByType("currency"), 300);
    EXPECT_EQ(player().getCurrencyByType("dust"), 10);
}

TEST_F(ShortfallDialogs, TheDustShortfallSellsTheMissingDust) {
    const auto dialog = open<InsufficientFundsDustDialog>(
        HudCreationManager::insufficientFundsDustDialog(recorder(), {.dustAmount = 50}));
    savePicture("shortfall-dust");
    EXPECT_THAT(dialog->infoText(), testing::HasSubstr("40"));
    EXPECT_EQ(dialog->remainingLunarToStargems(), 20);
    // The dust dialog uses the same button name as the lunar one.
    tap(*dialog, InsufficientFundsLunarDialog::kBuyButton);
    EXPECT_EQ(answers, std::vector{kReturnTypeTrue});
    EXPECT_EQ(player().getCurrency2(), 480);
    EXPECT_EQ(player().getCurrencyByType("dust"), 50);
}

TEST_F(ShortfallDialogs, WithoutTheStargemsNothingIsChargedAndTheStargemShortfallFollows) {
    // One stargem short of the price of 70, the closest case that must still be refused.
    player().setCurrency2(69);
    const auto dialog = open<InsufficientFundsLunarDialog>(
        HudCreationManager::insufficientFundsLunarDialog(recorder(), {.lunarAmount = 1000}));
    tap(*dialog, InsufficientFundsLunarDialog::kBuyButton);
    frames();
    // The answer is false although the player pressed buy, so the caller does not repeat an action
    // that still cannot be paid for.
    EXPECT_EQ(answers, std::vector{kReturnTypeFalse});
    EXPECT_EQ(player().getCurrency2(), 69);
    EXPECT_EQ(player().getCurrencyByType("currency"), 300);
    const auto next = refCast<InsufficientFundsStargemsDialog>(topDialog());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->infoText(), "You need more stargems for that.");
}

TEST_F(ShortfallDialogs, NothingMissingMeansNothingIsSoldOrTakenAway) {
    // The store opens the dialog also when an item was refused for a condition and not for its price.
    player().setCurrency(1500);
    player().setDust(80);
    const auto lunar = open<InsufficientFundsLunarDialog>(
        HudCreationManager::insufficientFundsLunarDialog(recorder(), {.lunarAmount = 1000}));
    // The shortfall would be 1000 - 1500 = -500 lunar. It has to stop at 0, or the purchase would
    // hand out 50 stargems and take lunar away.
    EXPECT_EQ(lunar->remainingLunarToStargems(), 0);
    tap(*lunar, InsufficientFundsLunarDialog::kBuyButton);
    const auto dust = open<InsufficientFundsDustDialog>(
        HudCreationManager::insufficientFundsDustDialog(recorder(), {.dustAmount = 50}));
    tap(*dust, InsufficientFundsLunarDialog::kBuyButton);
    // Pressing buy with nothing to sell answers false. A true answer would make the caller repeat
    // an action that was refused for another reason than its price.
    EXPECT_EQ(answers, (std::vector{kReturnTypeFalse, kReturnTypeFalse}));
    EXPECT_EQ(player().getCurrency2(), 500);
    EXPECT_EQ(player().getCurrencyByType("currency"), 1500);
    EXPECT_EQ(player().getCurrencyByType("dust"), 80);
}

TEST_F(ShortfallDialogs, MoreThanThePlayerCanHoldOpensTheStorageNoticeInstead) {
    // One above the cap is the smallest amount that cannot be held, so buying the shortfall could
    // not help. The result is not passed through open(), because another dialog type than the
    // usual one is expected.
    const auto lunar =
        HudCreationManager::insufficientFundsLunarDialog(recorder(), {.lunarAmount = player().getMaxCurrency() + 1});
    const auto dust =
        HudCreationManager::insufficientFundsDustDialog(recorder(), {.dustAmount = player().getMaxDust() + 1});
    frames();
    for (const auto& dialog : {lunar, dust}) {
        const auto notice = refCast<InfoDialog>(dialog);
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->infoTitle(), "Not enough storage");
        notice->close();
    }
    frames();
    // The storage notice does not call back, not even when closed, so a caller must not count on
    // an answer in this case.
    EXPECT_TRUE(answers.empty());
}

TEST_F(ShortfallDialogs, TheSpendingQuestionsAnswerTheirOwnCodes) {
    const auto gems = open<ConfirmationDialogUseStarGems>(HudCreationManager::confirmationDialogUseStarGems(
        recorder(), {.stargems = 1200, .info = "infodialog_51_info"}));
    savePicture("spend-stargems");
    EXPECT_EQ(textOf(*gems, "info$infoTitle"), "Spend Stargems?");
    // The stargem count is written without a thousands separator, unlike the 12,500 lunar further
    // down. The info key chooses this wording, and without one the default question is asked.
    EXPECT_EQ(gems->infoText(), "Buy this for 1200 stargems?");
    tap(*gems, "OkButtonMC");
    const auto gemsDeclined = open<ConfirmationDialogUseStarGems>(
        HudCreationManager::confirmationDialogUseStarGems(recorder(), {.stargems = 1}));
    EXPECT_EQ(gemsDeclined->infoText(), "Spend 1 stargem on this?");
    tap(*gemsDeclined, "CancelButtonMC");

    const auto lunar =
        open<ConfirmationDialogUseLunar>(HudCreationManager::confirmationDialogUseLunar(recorder(), {.lunar = 12500}));
    // Spending lunar brings experience, and the question says so on a line of its own.
    EXPECT_THAT(lunar->infoText(), testing::StartsWith("Spend 12,500 lunar on this?\nSpending it also earns you "));
    tap(*lunar, "OkButtonMC");
    const auto lunarDeclined =
        open<ConfirmationDialogUseLunar>(HudCreationManager::confirmationDialogUseLunar(recorder(), {.lunar = 1}));
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_TRUE(lunarDeclined->isClosed());
    // Agreeing to spend stargems has a code of its own, while agreeing to spend lunar gives the
    // plain true. Declining gives false for both, by button or back key.
    EXPECT_EQ(answers, (std::vector{kReturnTypeStarGems, kReturnTypeFalse, kReturnTypeTrue, kReturnTypeFalse}));
    EXPECT_EQ(player().getCurrency2(), 500) << "the questions only ask";
}

// The line of the experience that spending brings speaks of the stargems in the form of their count: "Spending it"
// for one, "Spending them" for two, and in Spanish "gastarla" and "gastarlas".
TEST_F(ShortfallDialogs, TheExperienceOfSpendingStargemsAgreesWithTheirCount) {
    player().setLevel(10);
    const struct {
        int language;
        int stargems;
        const char* says;
    } cases[] = {
        {LocalizationManager::kLanguageEnglish, 1, "\nSpending it also earns you "},
        {LocalizationManager::kLanguageEnglish, 2, "\nSpending them also earns you "},
        {LocalizationManager::kLanguageEnglish, 8, "\nSpending them also earns you "},
        {LocalizationManager::kLanguageSpanish, 1, "\nAl gastarla también ganas "},
        {LocalizationManager::kLanguageSpanish, 2, "\nAl gastarlas también ganas "},
    };
    for (const auto& each : cases) {
        // The language has to be set before the question is created, so that its text is built in
        // that language.
        LocalizationManager::setLanguage(each.language);
        const auto question = open<ConfirmationDialogUseStarGems>(
            HudCreationManager::confirmationDialogUseStarGems(recorder(), {.stargems = each.stargems}));
        ASSERT_TRUE(question);
        EXPECT_THAT(question->infoText(), testing::HasSubstr(each.says)) << each.stargems << " stargems";
        savePicture(fmt::format("spend-stargems-{}-{}", each.stargems, each.language));
        question->close();
        frames();
    }
    // Goes back to the default language, as the check below expects English and the setting lies
    // outside the fixture.
    LocalizationManager::setLanguage();
    // Lunar is counted as a whole.
    const auto lunar =
        open<ConfirmationDialogUseLunar>(HudCreationManager::confirmationDialogUseLunar(recorder(), {.lunar = 2}));
    EXPECT_THAT(lunar->infoText(), testing::HasSubstr("\nSpending it also earns you "));
}

// A reward kept for want of room needs a way to make room. A newly built forge holds what the storage held without
// one, so the question names the forge's upgrade, and to a player without a forge its building and upgrade.
TEST_F(ShortfallDialogs, AQuestionAboutDustThatWouldBeLostSaysWhatMakesRoom) {
    auto dust = make<RewardTag>();
    dust->m_Type = RewardTag::kRewardTypeGameVar;
    dust->m_GameVar = "dust";
    dust->m_Value = 300;
    // Returns the text so that both cases can compare it. A lambda that returns a value cannot use
    // ASSERT_TRUE, hence the expectation followed by checks for null.
    const auto questionText = [&](const std::string& picture) {
        const auto question = open<ConfirmationDialogSimple>(
            HudCreationManager::askAboutOverflow({dust}, HudCreationManager::OverflowQuestion::kCollect, [] {}));
        EXPECT_TRUE(question);
        const std::string text = question ? question->infoText() : "";
        savePicture(picture);
        if (question) question->close();
        frames();
        return text;
    };
    const int cap = player().getMaxDust();
    // With the storage filled to the cap, none of the 300 dust fits, so the whole reward is what
    // would be lost.
    player().setDust(cap);
    EXPECT_THAT(questionText("storage-overflow-dust-without-forge"),
                testing::HasSubstr(" Build a cosmic forge and upgrade it to hold more.\n"));
    addBuilding(BuildingConstants::kBuildingTypeCosmicForge);
    // The second question depends on this: if the forge raised the cap, part of the 300 dust would
    // fit and the number in the text would differ.
    ASSERT_EQ(player().getMaxDust(), cap) << "a new forge holds what the storage held without one";
    EXPECT_THAT(questionText("storage-overflow-dust-with-forge"),
                testing::HasSubstr("so 300 dust would be lost. Upgrade your cosmic forge to hold more.\n"));
}

TEST_F(ShortfallDialogs, FuelForTheBattleOrAFullTank) {
    const double tank = player().getMaxFuel();
    // The tank must hold more than the 10 fuel of the battle, so that filling it costs more than
    // the battle amount and the second purchase below still has something to buy.
    ASSERT_GE(tank, 12);
    player().setFuel(3.7);
    const auto dialog = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    savePicture("fuel");
    // Held fuel counts in whole units: 3.7 counts as 3, so the battle lacks 10 - 3 = 7. Filling
    // the tank likewise costs its size less 3.
    EXPECT_EQ(dialog->battleAmount(), 7);
    EXPECT_EQ(textOf(dialog->child(PurchaseFuelDialog::kBattleButton), "cost"), "7");
    EXPECT_EQ(textOf(dialog->child(PurchaseFuelDialog::kFillButton), "cost"),
              std::to_string(static_cast<int>(tank) - 3));
    EXPECT_EQ(textOf(dialog->child(PurchaseFuelDialog::kBattleButton), "reward"), "Enough to fight");
    EXPECT_EQ(textOf(*dialog, "info$infoText"), LocalizationManager::msg(PurchaseFuelDialog::kBattleInfo))
        << "the words speak of a battle";
    tap(*dialog, PurchaseFuelDialog::kBattleButton);
    EXPECT_TRUE(dialog->isClosed());
    // The 7 units are added to the exact 3.7, so the fraction is kept.
    EXPECT_NEAR(player().getFuel(), 10.7, 1e-9);
    EXPECT_EQ(player().getCurrency2(), 493);
    ASSERT_EQ(fuelAnswers.size(), 1U);
    // The dialog has already added the fuel and charged for it, so the amount reported is 0. A
    // caller that buys what it is told would otherwise pay twice.
    EXPECT_EQ(fuelAnswers[0], std::pair(kReturnTypeBattleFuel, 0.0));

    const auto fill = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    tap(*fill, PurchaseFuelDialog::kFillButton);
    // 10.7 fuel now counts as 10. With a tank of 12, for example, filling it would cost 2 and
    // leave 491 stargems.
    EXPECT_EQ(player().getCurrency2(), 493 - (static_cast<int>(tank) - 10));
    EXPECT_EQ(fuelAnswers.back().first, kReturnTypeRefillFuel);
}

TEST_F(ShortfallDialogs, AFuelPriceBeyondTheStargemsIsRed) {
    // Filling a tank of at least 12 from 3 costs 9 or more, which is certain to exceed the 7
    // stargems held below.
    ASSERT_GE(player().getMaxFuel(), 12);
    player().setFuel(3.7);
    player().setCurrency2(7);
    const auto dialog = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    const auto colour = [&](const char* button) {
        // Updates the interface before reading, so that the colour belongs to the present balance.
        HudManager::update();
        return dialog->child(button).child<HudText>(PurchaseFuelDialog::kValueCost).textField().textColor();
    };
    constexpr std::uint32_t kRed = 0xFF0000;
    // A price equal to the balance can still be paid and so stays in its normal colour.
    EXPECT_NE(colour(PurchaseFuelDialog::kBattleButton), kRed) << "7 fuel for the 7 stargems held";
    EXPECT_EQ(colour(PurchaseFuelDialog::kFillButton), kRed);
}

TEST_F(ShortfallDialogs, InCheckOnlyModeTheFuelIsLeftToTheCaller) {
    player().setFuel(3.7);
    const auto dialog = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    // Set after opening and before the tap, as the flag decides what the button does: the dialog
    // then neither charges nor adds fuel.
    dialog->m_BuyFuel = false;
    tap(*dialog, PurchaseFuelDialog::kBattleButton);
    EXPECT_EQ(player().getCurrency2(), 500);
    EXPECT_EQ(player().getFuelInt(), 3);
    ASSERT_EQ(fuelAnswers.size(), 1U);
    EXPECT_EQ(fuelAnswers[0].first, kReturnTypeBattleFuel);
    // The caller is told the 7 whole units that it must buy, not the exact difference of 6.3.
    EXPECT_NEAR(fuelAnswers[0].second, 7, 1e-9);
}

TEST_F(ShortfallDialogs, FuelWithoutTheStargemsOrDeclinedCallsNothing) {
    player().setFuel(0);
    player().setCurrency2(3);
    const auto poor = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    tap(*poor, PurchaseFuelDialog::kBattleButton);
    frames();
    EXPECT_TRUE(poor->isClosed());
    EXPECT_TRUE(refCast<InsufficientFundsStargemsDialog>(topDialog()));
    // The follow-up dialog is closed first, so that the next fuel dialog does not open behind it.
    topDialog()->close();
    const auto declined = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    tap(*declined, "CancelButtonMC");
    // Unlike the lunar and dust dialogs, the fuel dialog does not answer a refusal or a lack of
    // stargems at all. A caller must not wait for a false.
    EXPECT_TRUE(fuelAnswers.empty());
    EXPECT_EQ(player().getCurrency2(), 3);
    EXPECT_EQ(player().getFuelInt(), 0);
}

TEST_F(ShortfallDialogs, FuelThatIsNotMissingCostsNothing) {
    player().setFuel(12);
    const auto dialog = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
    // 10 - 12 would be -2, but the price stops at 0.
    EXPECT_EQ(textOf(dialog->child(PurchaseFuelDialog::kBattleButton), "cost"), "0");
    tap(*dialog, PurchaseFuelDialog::kBattleButton);
    EXPECT_EQ(player().getCurrency2(), 500);
    EXPECT_EQ(player().getFuelInt(), 12);
    ASSERT_EQ(fuelAnswers.size(), 1U);
    // The battle code is still sent although nothing was bought, so the caller can go on to the
    // battle.
    EXPECT_EQ(fuelAnswers[0], std::pair(kReturnTypeBattleFuel, 0.0));
}

TEST_F(ShortfallDialogs, InCheckOnlyModeFuelThatIsNotMissingLeavesTheCallerNothingToBuy) {
    // More than the battle needs, and a full tank: the caller, which buys what it is told, must be told 0.
    for (const auto& [fuel, button, code] :
         {std::tuple{12.0, PurchaseFuelDialog::kBattleButton, kReturnTypeBattleFuel},
          std::tuple{player().getMaxFuel(), PurchaseFuelDialog::kFillButton, kReturnTypeRefillFuel}}) {
        player().setFuel(fuel);
        const auto dialog = open<PurchaseFuelDialog>(HudCreationManager::purchaseFuelDialog(10, fuelRecorder()));
        dialog->m_BuyFuel = false;
        tap(*dialog, button);
        ASSERT_EQ(fuelAnswers.size(), 1U) << button;
        EXPECT_EQ(fuelAnswers[0], std::pair(code, 0.0)) << button;
        EXPECT_EQ(player().getCurrency2(), 500) << button;
        // Emptied for the next round, since the check above expects a single answer per dialog.
        fuelAnswers.clear();
    }
}

TEST_F(ShortfallDialogs, ThePlanetFormNeedsThePlanetsBattleFuel) {
    test::setTuning("campaignFuelCostMultiplier", {{1.5}});
    const auto planet = make<CampaignPlanetTag>();
    planet->m_BattleFuelCost = 8;
    // With an empty tank the amount missing is the full cost of the battle.
    player().setFuel(0);
    const auto dialog = open<PurchaseFuelFromBattleDialog>(
        HudCreationManager::purchaseFuelFromBattleDialog(fuelRecorder(), {.planet = planet}));
    // The planet's own cost is scaled by the tuned multiplier: 8 * 1.5 = 12.
    EXPECT_EQ(dialog->battleAmount(), 12);
}

}  // namespace
}  // namespace driftkin
