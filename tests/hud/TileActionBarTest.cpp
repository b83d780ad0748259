// The action bar of a selected tile, on the packed content, a fresh main player and a virtual clock.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "generated/io2/EggSaveData.h"
#include "managers/DialogManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using BM = BuildingManager;

// The first habitat upgrade's price in lunar. The tests depend on the exact figure: it funds the
// upgrade, halves to the refund of 250 and, less one, gives the balance of 499 that is just too
// small.
constexpr int kHabitatUpgradePrice = 500;
// The tests wait exactly this long to bring an upgrade to its end, so it must not be shorter than
// the job in the content.
constexpr int kHabitatUpgradeSeconds = 120;

// Holds one bar at a time, opened on a real tile. Most answers to the bar's questions are given by
// calling its callbacks directly, which lets a test change the clock or the job between the
// question and the answer.
class TileActionBar : public test::RulesTest {
protected:
    // Replaces the bar without cleaning up the one before it, so a test that opens a second bar
    // calls cleanupHard() first. The frame at the end comes after setTile(), with the slide-in
    // still under way: a test that taps or measures a button must run the slide's frames as well.
    Ref<TargetTileHud> openBar(Tile& tile) {
        bar = make<TargetTileHud>(nullptr);
        stage->addChild(bar->getDisplay());
        bar->setTile(tile);
        frames();
        return bar;
    }

    // Keeps the order of the row, so that a test can compare the whole list and thereby check
    // order and number along with presence.
    std::vector<std::string> buttonSymbols() const {
        std::vector<std::string> symbols;
        for (const auto& button : bar->buttons()) symbols.push_back(button->linkageName());
        return symbols;
    }

    // Adds just the price that the payment then takes, so the lunar balance ends where it began.
    // The assertion inside leaves only this helper when it fails, not the test that called it.
    void scheduleHabitatUpgrade(Tile& habitat) {
        player().adjustGameVar(Player::GAME_VAR_CURRENCY, kHabitatUpgradePrice, "test");
        ASSERT_EQ(BM::payForAndScheduleAppointment(habitat, BM::kAppointmentTypeUpgrade), BM::kAppointmentErrorNone);
    }

    // Stargems are the second currency; lunar, which pays for the upgrades here, is
    // GAME_VAR_CURRENCY.
    int stargems() const { return player().getCurrencyByType(Player::GAME_VAR_CURRENCY2); }

    // The price text on the bar's finish-upgrade button, or null while the bar shows no such button.
    Ref<display::TextField> finishCostField() const {
        // Searched anew on each call, because the bar can rebuild its row while it is up and a
        // button kept from before would then be stale.
        for (const auto& button : bar->buttons()) {
            if (button->linkageName() == "FinishUpgradeButtonMC")
                return refCast<display::DisplayObjectContainer>(button)->getChildByName<display::TextField>(
                    "cost$value");
        }
        return nullptr;
    }

    // The answer is 0 when no finish button is shown, the same value that black text would give.
    std::uint32_t finishCostColor() const {
        const auto field = finishCostField();
        return field ? field->textColor() : 0u;
    }

    // Some tests clean the bar up themselves, and some never open one, hence both conditions. The
    // bar goes before the dialogs, and a frame runs after them, while the stage and the game of
    // the base fixture still stand.
    void TearDown() override {
        if (bar && !bar->isCleanedUp()) bar->cleanupHard();
        DialogManager::closeAll();
        frames();
        RulesTest::TearDown();
    }

    // Null until openBar() is called. It holds the last bar opened, which stays alive past the end
    // of the test's body and into TearDown().
    Ref<TargetTileHud> bar;
};

TEST_F(TileActionBar, AHabitatOffersItsSlotsTheUpgradeAndTheCollection) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    openBar(*habitat);
    // The number of pet buttons comes from the building's own capacity, so the expected row
    // follows the content: two slots give Info, Pet, Pet, Upgrade, CollectLunar.
    const int slots = BM::getAppointmentCapacity(*habitat, BM::kAppointmentTypeFarm);
    std::vector<std::string> expected{"InfoButtonMC"};
    for (int i = 0; i < slots; ++i) expected.push_back("PetButtonMC");
    expected.push_back("UpgradeButtonMC");
    expected.push_back("CollectLunarButtonMC");
    EXPECT_EQ(buttonSymbols(), expected);
    EXPECT_THAT(TargetTileHud::labelText(*habitat), testing::StartsWith(habitat->getBuildingTag()->name + " ["));

    // The row stands side by side with the fixed gap once the slide-in is over; each step is cut to whole units, so a
    // button may rest a unit short of its place.
    frames(TargetTileHud::kButtonSlideDurationIn + 1);
    const auto& buttons = bar->buttons();
    // Starts at the second button, since each is measured against its left neighbour: one at x 100
    // that is 80 wide puts the next at 180 plus the gap. The tolerance is 2 because both of the
    // pair may be off by cut fractions.
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_NEAR(buttons[i]->x(), buttons[i - 1]->x() + buttons[i - 1]->width() + TargetTileHud::kButtonSpacingX, 2);
        EXPECT_EQ(buttons[i]->y(), 0);
        EXPECT_EQ(buttons[i]->alpha(), 1);
    }
    savePicture("tile-action-bar-habitat");
}

TEST_F(TileActionBar, AnEmptyIncubatorSaysItsSlotIsEmptyAndATapOpensNothing) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    openBar(*incubator);
    // The egg button must come last, because the lookup below takes it from the back of the row.
    EXPECT_EQ(buttonSymbols(), (std::vector<std::string>{"InfoButtonMC", "EggButtonMC"}));
    const auto egg = refCast<display::DisplayObjectContainer>(bar->buttons().back());
    ASSERT_TRUE(egg);
    const auto ready = egg->getChildByName<display::TextField>("readyText");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->text(), LocalizationManager::msg("tilebar_empty_slot"));
    // These parts stay in the button as hidden children, so the lookup by name still finds them
    // and visibility is what tells the two states apart.
    EXPECT_FALSE(egg->getChildByName("speedUpGem")->visible());
    EXPECT_FALSE(egg->getChildByName("finishText")->visible());
    EXPECT_FALSE(egg->getChildByName("cost$value")->visible());
    // The lone caption stands in the middle of the button, not on the row of the hidden word "Finish".
    const Point caption = ready->getBounds(egg).center();
    // Both centres are taken in the button's own coordinates, so neither the place of the bar nor
    // the slide-in that is still running affects the comparison.
    const Point middle = egg->getBounds(egg).center();
    EXPECT_NEAR(caption.x, middle.x, 3);
    EXPECT_NEAR(caption.y, middle.y, 6);

    // The tap needs the button at rest, since its point is worked out once from where the button
    // stands at that moment.
    frames(TargetTileHud::kButtonSlideDurationIn + 1);
    tap(egg->getBounds(nullptr).center());
    EXPECT_FALSE(DialogManager::hasDialog());
    savePicture("tile-action-bar-empty-incubator");
}

// A reply can set the server's clock back by a second, since the server cuts its time to whole seconds: an egg put in
// just before then waits on the clock for a moment. The bar says so, and offers the egg's price once it has started.
TEST_F(TileActionBar, AnEggThatStartsWhileTheBarIsUpGetsItsPrice) {
    const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
    const auto species = MonsterManager::tagsArray.at(0);
    // The hatching has to outlast the two seconds waited below; a finished egg would have no
    // speed-up left to price.
    species->rarity()->m_IncubationTime = make<TimeLengthVO>(100.0);
    // The egg is added to the save's queue first and wrapped afterwards, so the appointment is
    // made with an egg that the save holds.
    const auto held = make<EggDataVO>(save().m_BattleEggQueue.add());
    held->setMonsterId(species->id);
    ASSERT_EQ(
        BM::scheduleAppointment(*incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, {.eggData = held}),
        BM::kAppointmentErrorNone);
    // This has to follow the scheduling. An egg scheduled at time T then starts one second ahead
    // of a clock that reads T - 1, which is the waiting state under test.
    TimeManager::setServerTime(now() - 1);
    openBar(*incubator);
    // Looks the button up on each call, so that the checks after the wait read the row as it is
    // then and not a button from before.
    const auto egg = [&]() -> Ref<display::DisplayObjectContainer> {
        for (const auto& button : bar->buttons()) {
            if (button->linkageName() == "EggButtonMC") return refCast<display::DisplayObjectContainer>(button);
        }
        return nullptr;
    };
    ASSERT_TRUE(egg());
    EXPECT_TRUE(egg()->getChildByName("readyText")->visible()) << "the egg waits";
    EXPECT_FALSE(egg()->getChildByName("speedUpGem")->visible());

    // One second brings the clock back to the egg's start and the other carries it past, from T -
    // 1 to T + 1. The frame that follows gives the bar its chance to notice.
    wait(2s);
    frames();
    ASSERT_TRUE(egg());
    EXPECT_FALSE(egg()->getChildByName("readyText")->visible()) << "the hatching is under way";
    EXPECT_TRUE(egg()->getChildByName("speedUpGem")->visible());
    const auto price = egg()->getChildByName<display::TextField>("cost$value");
    EXPECT_TRUE(price->visible());
    EXPECT_FALSE(price->text().empty());
}

TEST_F(TileActionBar, WhileAnUpgradeRunsTheBarOffersToFinishOrCancelIt) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    const auto symbols = buttonSymbols();
    EXPECT_THAT(symbols, testing::Contains("FinishUpgradeButtonMC"));
    EXPECT_THAT(symbols, testing::Contains("CancelUpgradeButtonMC"));
    // The matcher compares whole strings, so the finish and cancel symbols, which both end in the
    // same words, do not count as the plain upgrade button.
    EXPECT_THAT(symbols, testing::Not(testing::Contains("UpgradeButtonMC")));
}

TEST_F(TileActionBar, CancellingAnUpgradeRefundsTheShareOfItsPrice) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    // Read after the upgrade was paid for, so the refund shows as a plain gain on this figure.
    const int lunar = player().getCurrencyByType(Player::GAME_VAR_CURRENCY);

    // A declined question must leave both the job and the balance alone; this runs first, while
    // there is still a job that could be lost.
    bar->onCancelUpgradeCallback(kReturnTypeFalse, habitat);
    EXPECT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar);

    bar->onCancelUpgradeCallback(kReturnTypeTrue, habitat);
    EXPECT_FALSE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
    // "CancelUpgradeReduction" is one half.
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar + kHabitatUpgradePrice / 2);

    // A second answer finds nothing to cancel, and refunds nothing.
    bar->onCancelUpgradeCallback(kReturnTypeTrue, habitat);
    // The balance is still 250 above the starting figure; a second refund would make it 500.
    EXPECT_EQ(player().getCurrencyByType(Player::GAME_VAR_CURRENCY), lunar + kHabitatUpgradePrice / 2);
}

TEST_F(TileActionBar, FinishingAnUpgradeThatHasJustEndedCostsNothingAndShowsNoShortfall) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    const int gems = stargems();

    // The job ends while the question is open, before the building manager has completed it.
    wait(std::chrono::seconds(kHabitatUpgradeSeconds));
    // No building manager tick has run since the wait, so the job is over but still scheduled. The
    // call itself has to hand the upgrade over, which the level of 1 at the end proves.
    bar->completeFinishUpgrade(habitat, kReturnTypeStarGems);
    EXPECT_EQ(stargems(), gems);
    EXPECT_FALSE(DialogManager::hasDialog());
    EXPECT_EQ(habitat->buildingData()->upgrade(), 1);
}

TEST_F(TileActionBar, FinishingAJobThatWasCompletedMeanwhileOnlyRebuildsTheBar) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    const int gems = stargems();
    wait(std::chrono::seconds(kHabitatUpgradeSeconds));
    // Unlike in the test before, the manager completes the upgrade first, so the bar's answer
    // arrives for a job that no longer exists.
    BM::checkTileUpdates();
    // Fixes the starting point: without a completed upgrade here, the checks below would be about
    // another case.
    ASSERT_EQ(habitat->buildingData()->upgrade(), 1);

    bar->completeFinishUpgrade(habitat, kReturnTypeStarGems);
    frames();
    EXPECT_EQ(stargems(), gems);
    EXPECT_FALSE(DialogManager::hasDialog());
    // The bar was opened on a running job and showed this button, so its absence shows that the
    // row was built again.
    EXPECT_THAT(buttonSymbols(), testing::Not(testing::Contains("FinishUpgradeButtonMC")));
}

// A crystallizer's job is not completed by the building manager on its own, so it may sit finished under the bar.
class CrystallizingBar : public TileActionBar {
protected:
    // The habitat is built before homes are sought for the pets, and the second pet is the one
    // that goes into the crystallizer. If the scheduling fails, the test's body is skipped but
    // TearDown() still runs, with no bar opened.
    void SetUp() override {
        TileActionBar::SetUp();
        addBuilding(BM::kBuildingTypeHabitat);
        crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
        addPet(6);
        const auto pet = addPet(4);
        BM::findHomesForWaywardPets();
        ASSERT_EQ(BM::scheduleAppointment(*crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotIdle,
                                          {.petIndex = pet->getIndex()}),
                  BM::kAppointmentErrorNone);
        // Takes away exactly what the player holds, leaving 0, so that even the smallest price is
        // beyond reach. It comes before the bar is opened, which therefore shows its prices to a
        // player without stargems.
        player().adjustGameVar(Player::GAME_VAR_CURRENCY2, -stargems(), "test");
        openBar(*crystallizer);
    }

    void TearDown() override {
        // The buildings have no art here, so a tile has no model to load.
        auto problems = takeProblems();
        // Drops only the expected messages about the absent art; whatever remains fails the test.
        // This happens before the inherited TearDown() gets its turn.
        std::erase_if(problems,
                      [](const std::string& text) { return text.find("with no urlStr") != std::string::npos; });
        EXPECT_THAT(problems, testing::IsEmpty());
        TileActionBar::TearDown();
    }

    // Looks through the whole queue and not just at the active dialog, so a shortfall that waits
    // behind another one counts too. The cast gives null for a dialog of another type.
    static bool shortfallShown() {
        return std::ranges::any_of(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            return refCast<InsufficientFundsStargemsDialog>(dialog) != nullptr;
        });
    }

    Ref<Tile> crystallizer;
};

TEST_F(CrystallizingBar, AJobThatHasEndedIsHandedOverFreeToAPlayerWithoutStargems) {
    wait(std::chrono::hours(24 * 30));
    // Makes sure that thirty days were enough. The job must be finished yet still scheduled, or
    // the call below would meet a running job or none.
    ASSERT_TRUE(BM::isAppointmentFinished(*crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotAny));

    bar->completeFinishCrystallizing(crystallizer, kReturnTypeStarGems);
    EXPECT_EQ(stargems(), 0);
    EXPECT_FALSE(shortfallShown());
    // The appointment is gone although the player had nothing to pay with, so the hand-over did
    // not depend on the balance.
    EXPECT_FALSE(BM::isAppointmentScheduled(*crystallizer, BM::kAppointmentTypeCrystallize));
}

TEST_F(CrystallizingBar, AJobThatVanishedMeanwhileShowsNoShortfall) {
    // Cancelled through the manager and not through the bar, which goes on showing the job until
    // it is told of the answer. With 0 stargems, a check of the price ahead of the job would bring
    // up the shortfall.
    ASSERT_EQ(BM::cancelAppointment(*crystallizer, BM::kAppointmentTypeCrystallize), BM::kAppointmentErrorNone);
    bar->completeFinishCrystallizing(crystallizer, kReturnTypeStarGems);
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
    EXPECT_THAT(buttonSymbols(), testing::Not(testing::Contains("FinishCrystallizationButtonMC")));
}

TEST_F(CrystallizingBar, ARunningJobThePlayerCannotPayForShowsTheShortfall) {
    // The counterpart of the two tests before: the same call and the same empty purse, but a job
    // that still runs. Here the shortfall must appear, and the refusal must not cost the player
    // the job.
    bar->completeFinishCrystallizing(crystallizer, kReturnTypeStarGems);
    EXPECT_TRUE(shortfallShown());
    EXPECT_TRUE(BM::isAppointmentScheduled(*crystallizer, BM::kAppointmentTypeCrystallize));
}

TEST_F(TileActionBar, ABoostThePlayerCannotPayForShowsTheShortfallAndKeepsTheBar) {
    const auto booster = addBuilding(BM::kBuildingTypeQuantum);
    openBar(*booster);
    const auto before = buttonSymbols();
    // Five stargems are too few for the boost but more than none, so a partial charge would show
    // in the balance checked below.
    player().setCurrency2(5);
    bar->onSuperChargeCallback(kReturnTypeTrue, booster);
    frames();
    const auto shortfall = refCast<InsufficientFundsStargemsDialog>(DialogManager::getActive());
    ASSERT_TRUE(shortfall) << "the refusal is shown, not only logged";
    EXPECT_EQ(shortfall->infoText(), LocalizationManager::msg("infodialog_7_info"));
    EXPECT_EQ(stargems(), 5);
    EXPECT_FALSE(BM::isAppointmentScheduled(*booster, BM::kAppointmentTypeQuantumLunarBoost));
    // The refused boost must leave the bar on the same tile with the same row, so that the player
    // can go on from where they were.
    EXPECT_EQ(bar->getTile(), booster);
    EXPECT_EQ(buttonSymbols(), before);
}

TEST_F(TileActionBar, DecliningTheSpeedUpChangesNothing) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    const int gems = stargems();
    bar->completeFinishUpgrade(habitat, kReturnTypeFalse);
    EXPECT_EQ(stargems(), gems);
    EXPECT_TRUE(BM::isAppointmentScheduled(*habitat, BM::kAppointmentTypeUpgrade));
}

TEST_F(TileActionBar, AFinishPriceThePlayerCannotPayIsRed) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    // A fresh player's stargems cover this price, which makes this the colour of the affordable
    // case.
    const std::uint32_t affordable = finishCostColor();
    EXPECT_NE(affordable, TargetTileHud::kInsufficientFundsTextFormat);

    // The bar is opened afresh after the stargems are gone, so this checks the colour chosen when
    // the row is built. The next test covers a balance that changes under an open bar.
    bar->cleanupHard();
    player().adjustGameVar(Player::GAME_VAR_CURRENCY2, -stargems(), "test");
    openBar(*habitat);
    EXPECT_EQ(finishCostColor(), TargetTileHud::kInsufficientFundsTextFormat);
}

// A purchase, a collection or a payment that changes the balance while the bar is up turns its prices red or back at
// once: the bar is not built again for it.
TEST_F(TileActionBar, ThePricesFollowTheBalanceWhileTheBarIsUp) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    // Sets the balance to 499 whatever it was before: a player with 200 lunar gets 299, one with
    // 600 loses 101.
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, kHabitatUpgradePrice - 1 - player().currency(), "test");
    openBar(*habitat);
    const auto upgradeColor = [&] {
        for (const auto& button : bar->buttons()) {
            if (button->linkageName() == "UpgradeButtonMC")
                return refCast<display::DisplayObjectContainer>(button)
                    ->getChildByName<display::TextField>("tile$getUpgradeCost$value")
                    ->textColor();
        }
        // A missing button is reported as a failure here, since the 0 returned after it would
        // otherwise pass for a price that is not red.
        ADD_FAILURE() << "no upgrade button";
        return 0u;
    };
    ASSERT_EQ(upgradeColor(), TargetTileHud::kInsufficientFundsTextFormat) << "one lunar short";
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, 1, "test");
    EXPECT_NE(upgradeColor(), TargetTileHud::kInsufficientFundsTextFormat) << "the price is held now";
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, -1, "test");
    EXPECT_EQ(upgradeColor(), TargetTileHud::kInsufficientFundsTextFormat) << "and short again";

    // From here on the same is checked for stargems, on the finish button, which needs a running
    // upgrade and therefore a new bar.
    bar->cleanupHard();
    scheduleHabitatUpgrade(*habitat);
    openBar(*habitat);
    const std::uint32_t affordable = finishCostColor();
    ASSERT_NE(affordable, TargetTileHud::kInsufficientFundsTextFormat);
    const int gems = stargems();
    player().adjustGameVar(Player::GAME_VAR_CURRENCY2, -gems, "test");
    EXPECT_EQ(finishCostColor(), TargetTileHud::kInsufficientFundsTextFormat) << "the stargems were spent";
    player().adjustGameVar(Player::GAME_VAR_CURRENCY2, gems, "test");
    // Compared with the colour saved earlier and not merely with the red, so that a third colour
    // would fail as well.
    EXPECT_EQ(finishCostColor(), affordable) << "in the symbol's own colour again";
}

// A bar or a question left open while the job runs on keeps its price to the minute, so that what the player reads is
// what is taken.
TEST_F(TileActionBar, TheFinishPriceFollowsTheClockAndThePriceShownIsThePriceTaken) {
    // The dust collector's first upgrade takes an hour.
    const auto collector = addBuilding(BM::kBuildingTypeCosmicDustCollector);
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, 5000, "test");
    ASSERT_EQ(BM::payForAndScheduleAppointment(*collector, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle),
              BM::kAppointmentErrorNone);
    player().setCurrency2(500);
    // Asks the building manager on each call, so the figure moves with the clock and gives a
    // measure independent of what the bar displays.
    const auto price = [&] {
        return BM::getStargemCostForSpeedUpAppointment(*collector, BM::kAppointmentTypeUpgrade,
                                                       BM::kAppointmentSlotScheduled);
    };
    const auto finishButton = [&]() -> Ref<display::DisplayObjectContainer> {
        for (const auto& button : bar->buttons()) {
            if (button->linkageName() == "FinishUpgradeButtonMC")
                return refCast<display::DisplayObjectContainer>(button);
        }
        return nullptr;
    };
    openBar(*collector);
    frames(TargetTileHud::kButtonSlideDurationIn + 1);
    const int atFirst = price();
    ASSERT_TRUE(finishButton());
    EXPECT_EQ(finishButton()->getChildByName<display::TextField>("cost$value")->text(), std::to_string(atFirst));

    wait(std::chrono::minutes(30));
    frames();
    // If the price had not fallen, a bar that never redraws its price would pass the next check
    // too.
    ASSERT_LT(price(), atFirst) << "half an hour later the end costs less";
    ASSERT_TRUE(finishButton());
    EXPECT_EQ(finishButton()->getChildByName<display::TextField>("cost$value")->text(), std::to_string(price()))
        << "the bar's price follows the clock";

    // Goes through the real button, so the question is the one that the bar itself opens, with its
    // own link to the running price.
    tap(finishButton()->getBounds(nullptr).center());
    const auto question = refCast<ConfirmationDialogUseStarGems>(DialogManager::getActive());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->starGemValue(), price());
    // With the thirty minutes before, 45 of the hour have passed, so the job still runs and the
    // question still has something to sell.
    wait(std::chrono::minutes(15));
    frames();
    // Read before the answer is given, since this is the amount that the player sees and agrees
    // to; the charge at the end is held against it.
    const int agreed = question->starGemValue();
    EXPECT_EQ(agreed, price()) << "the question's price follows the clock too";
    EXPECT_EQ(textOf(*question, "info$infoText"), question->infoText()) << "the question on the screen is redrawn";
    EXPECT_THAT(question->infoText(), testing::HasSubstr(std::to_string(agreed)));
    const int before = stargems();
    tap(*question, "OkButtonMC");
    frames();
    EXPECT_EQ(before - stargems(), agreed) << "what was shown is what is taken";
    EXPECT_EQ(collector->buildingData()->upgrade(), 1);
}

// A question left open until its job ends has nothing left to sell: it goes, taking nothing, and the job is done as it
// would have been without it.
TEST_F(TileActionBar, AFinishQuestionWhoseJobEndsWhileItStandsGoesAndTakesNothing) {
    const auto collector = addBuilding(BM::kBuildingTypeCosmicDustCollector);
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, 5000, "test");
    ASSERT_EQ(BM::payForAndScheduleAppointment(*collector, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle),
              BM::kAppointmentErrorNone);
    player().setCurrency2(500);
    openBar(*collector);
    frames(TargetTileHud::kButtonSlideDurationIn + 1);
    Ref<display::DisplayObject> finish;
    for (const auto& button : bar->buttons()) {
        if (button->linkageName() == "FinishUpgradeButtonMC") finish = button;
    }
    ASSERT_TRUE(finish);
    tap(finish->getBounds(nullptr).center());
    const auto question = refCast<ConfirmationDialogUseStarGems>(DialogManager::getActive());
    ASSERT_TRUE(question);
    const int before = stargems();
    // One minute more than the hour that the upgrade takes, so the job is certainly over while the
    // question is still up.
    wait(std::chrono::minutes(61));
    frames();
    EXPECT_TRUE(question->isClosed()) << "the question still asks for " << question->starGemValue() << " stargems";
    // Checked before the manager's tick, so a charge made by the closing question itself could not
    // be missed.
    EXPECT_EQ(stargems(), before);
    BM::checkTileUpdates();  // the building manager's tick, which hands a finished upgrade over
    EXPECT_EQ(collector->buildingData()->upgrade(), 1) << "the upgrade ended by itself";
}

// The red of a price beyond the player's stargems follows the price as it falls: once the player can pay, it is red no
// more.
TEST_F(TileActionBar, AFinishPriceThatFallsWithinReachIsNoLongerRed) {
    const auto collector = addBuilding(BM::kBuildingTypeCosmicDustCollector);
    player().adjustGameVar(Player::GAME_VAR_CURRENCY, 5000, "test");
    ASSERT_EQ(BM::payForAndScheduleAppointment(*collector, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle),
              BM::kAppointmentErrorNone);
    const auto price = [&] {
        return BM::getStargemCostForSpeedUpAppointment(*collector, BM::kAppointmentTypeUpgrade,
                                                       BM::kAppointmentSlotScheduled);
    };
    // One stargem short of the price at the start, the closest case that must still be red.
    player().setCurrency2(price() - 1);
    openBar(*collector);
    frames(TargetTileHud::kButtonSlideDurationIn + 1);
    ASSERT_EQ(finishCostColor(), TargetTileHud::kInsufficientFundsTextFormat);

    const int atFirst = price();
    // Half the first price lies between the two later ones: with a price of 20 the player holds
    // 10, too little after ten minutes and enough after fifty. The assertions on price() confirm
    // both before the colour is judged.
    player().setCurrency2(atFirst / 2);
    wait(std::chrono::minutes(10));
    frames();
    ASSERT_LT(price(), atFirst);
    ASSERT_GT(price(), player().getCurrency2());
    EXPECT_EQ(finishCostColor(), TargetTileHud::kInsufficientFundsTextFormat) << "a lower price still beyond reach";

    wait(std::chrono::minutes(40));
    frames();
    ASSERT_LT(price(), player().getCurrency2()) << "the price has fallen within reach";
    EXPECT_NE(finishCostColor(), TargetTileHud::kInsufficientFundsTextFormat);
}

TEST_F(TileActionBar, TheSlideOutEmptiesTheBarAfterEightFrames) {
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    openBar(*habitat);
    frames(TargetTileHud::kButtonSlideDurationIn + 1);
    // The slide-in has to be over, so that the frames counted below belong to the slide-out alone.
    ASSERT_EQ(bar->animationState(), TargetTileHud::kAnimationStateNone);

    int finished = 0;
    bar->getDisplay()->addEventListener(TargetTileHud::kFinishedTileSlideOut, [&finished] { ++finished; });
    bar->cleanup();
    bar->activateSlideDownAnimation();
    // Stops one frame short of the end: the event has not come yet and the buttons are still
    // there. The single frame after it must bring the event, once, and empty the bar.
    frames(TargetTileHud::kButtonSlideDurationOut - 1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(bar->buttons().empty());
    frames();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bar->buttons().empty());
    EXPECT_EQ(bar->getTile(), nullptr);
    // The listener refers to a local counter, while the bar lives on into TearDown(); left in
    // place, it could be called after the counter is gone.
    bar->getDisplay()->removeEventListeners(TargetTileHud::kFinishedTileSlideOut);
}

// The crystallizer and the fusion chamber name the rarest beasts that they take; in Russian the rarity after "до"
// takes the genitive plural of beasts ("до обычных"), not the name as a label ("до Обычный").
TEST_F(TileActionBar, TheCrystallizerAndTheFusionChamberNameTheRarestBeastsTheyTakeInTheCaseOfTheirSentence) {
    const auto crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
    const auto fusion = addBuilding(BM::kBuildingTypeFusion);
    EXPECT_THAT(TargetTileHud::labelText(*crystallizer), testing::EndsWith("[up to Common]"));
    // The language is shared by the whole program, so it is set back at the end. The checks in
    // between do not abort the test when they fail, which means the reset is still reached.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageRussian);
    EXPECT_THAT(TargetTileHud::labelText(*crystallizer), testing::EndsWith("[до обычных]"));
    EXPECT_THAT(TargetTileHud::labelText(*fusion), testing::EndsWith("[до обычных]"));
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(TileActionBar, FusionPairsAreJudgedBySpeciesEchelonAndCryo) {
    const auto lab = addBuilding(BM::kBuildingTypeFusion);
    // With no pets at all there is no pair to judge, and that is reported as no match.
    EXPECT_EQ(TargetTileHud::doesFusionPairExist(lab), TargetTileHud::kFusionFailureNoMatch);
    const auto first = addPet(1);
    const auto second = addPet(1, first->id());
    EXPECT_EQ(TargetTileHud::doesFusionPairExist(lab), TargetTileHud::kFusionFailureWrongLevel);
    // Only the echelon is set here, and the answer changes from the wrong level to the wrong
    // echelon: a difference in echelon is reported ahead of the level.
    second->setEchelon(3);
    EXPECT_EQ(TargetTileHud::doesFusionPairExist(lab), TargetTileHud::kFusionFailureWrongEchelon);
}

}  // namespace
}  // namespace driftkin
