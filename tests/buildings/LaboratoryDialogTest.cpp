// The laboratory's dialog and its questions, on the packed content, a fresh main player and a virtual clock.

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/buildings/CraftItemsDialog.h"
#include "game/hud/dialog/buildings/LaboratoryConfirmations.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using namespace std::chrono_literals;
using BM = BuildingManager;

// Each test sets up a laboratory, opens its dialog, taps its parts and compares the texts,
// balances and appointments with what the rules report. The laboratory must be set, by open() or
// by the test itself, before item() or craft() is called, as both read it. Time moves only as far
// as the tests wait, and frames() follows where the display has to catch up.
class Laboratory : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // With the tutorial page already viewed, the active dialog after opening is the
        // laboratory's own, which the tests compare against.
        TutorialManager::setTutorialDialogViewed(CraftItemsDialog::kTutorialDialog);
        player().adjustGameVar(Player::GAME_VAR_CURRENCY, 20000, "test");
    }

    // Dialogs are closed and given their frames while the player and the managers still stand, so
    // this comes before the base class takes its part down.
    void TearDown() override {
        DialogManager::closeAll();
        frames();
        RulesTest::TearDown();
    }

    // The upgrade counts from 0, so open() gives the first level and open(2) the third, where
    // three queue entries can be used.
    Ref<CraftItemsDialog> open(int upgrade = 0) {
        laboratory = addBuilding(BM::kBuildingTypeLaboratory, upgrade);
        const auto dialog = refCast<CraftItemsDialog>(HudCreationManager::craftItemsDialog(*laboratory));
        frames();
        return dialog;
    }

    // Reads through the current laboratory's tag, so the index is the position in that building's
    // item list, the same number as in the dialog's "item0" and "item1".
    Ref<BuildingItemVO> item(int index) const { return laboratory->getBuildingTag()->items.at(index); }

    /// Places a craft as the rules do, without its dialog.
    void craft(int index) {
        // The price is taken here too, so a balance meant for comparison has to be read after this
        // call. A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_EQ(BM::payForAndScheduleAppointment(*laboratory, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                                   {.lootId = item(index)->getItemId()}),
                  BM::kAppointmentErrorNone);
    }

    // A part that does not exist counts as hidden, so a check that something is not shown says
    // nothing about whether the name is right.
    static bool shown(HudElement& widget, const std::string& name) {
        const auto part = widget.getDisplayAsContainer()->getChildByName(name);
        return part && part->visible();
    }

    int lunar() const { return player().getCurrencyByType(Player::GAME_VAR_CURRENCY); }

    Ref<Tile> laboratory;
};

// Entry 0 and item 0 belong to the first level. Everything after them is covered and names the
// level that opens it.
TEST_F(Laboratory, AtItsFirstLevelOneEntryIsFreeAndTheOthersNameTheLevelTheyNeed) {
    const auto dialog = open();
    EXPECT_EQ(textOf(dialog->child("queue0"), "itemName"), LocalizationManager::msg("laboratory_slot_available"));
    EXPECT_FALSE(shown(dialog->child("queue0"), "queueFinishNow"));
    for (int i = 1; i < CraftItemsDialog::kQueueEntries; ++i) {
        auto& entry = dialog->child("queue" + std::to_string(i));
        // Levels are written counting from 1: entry 1 asks for level 2, entry 2 for level 3.
        EXPECT_EQ(textOf(entry, "itemName"),
                  LocalizationManager::msg("level_require_for_slot", ValueList{std::to_string(i + 1)}));
        EXPECT_TRUE(shown(entry, "queueTimerCover"));
        EXPECT_FALSE(shown(entry, "queueCancel"));
    }
    // The first item is there from the start; the second needs the laboratory's next level.
    EXPECT_FALSE(shown(dialog->child("item0"), "grayOut"));
    EXPECT_FALSE(shown(dialog->child("item0"), "labRequirement"));
    EXPECT_TRUE(shown(dialog->child("item1"), "grayOut"));
    EXPECT_EQ(textOf(dialog->child("item1"), "labRequirement"),
              LocalizationManager::msg("level_require_for_slot", ValueList{"2"}));
    // The label holds the whole number of the first cost at item level 0, without the currency's
    // name that the craft question adds.
    EXPECT_EQ(textOf(dialog->child("item0"), "itemPrice"),
              std::to_string(toInt(item(0)->getBuildCost(0).front()->value)));
    savePicture("laboratory-first-level");

    // The info button shows the laboratory's tutorial page, seen or not.
    tap(*dialog, "InfoDialogButtonMC");
    // The cast gives null for any other kind of dialog, so this checks the type as well as that
    // something opened.
    EXPECT_TRUE(refCast<TutorialDialog>(DialogManager::getActive()));
    // The page has to go before the taps below, since they expect the laboratory's dialog to be
    // the active one.
    DialogManager::onAndroidBackButton();
    frames();

    // The cover of a locked item stops its picture and its upgrade.
    for (const char* control : {"buyItemButton", "upgradeItemButton"}) {
        // A tap that got through the cover would open a question, and that would then be the
        // active dialog.
        tap(dialog->child("item1"), control);
        EXPECT_EQ(DialogManager::getActive(), dialog) << control;
    }
}

// The tap on the picture only opens a question. The balance, the appointment and the queue entry
// change once that question is accepted.
TEST_F(Laboratory, TappingAnItemAsksAndThenCraftsItForLunar) {
    const auto dialog = open();
    // Index 0 is the item's level, not its place in the list: a new player crafts at level 0.
    const int price = toInt(item(0)->getBuildCost(0).front()->value);
    const int before = lunar();
    tap(dialog->child("item0"), "buyItemButton");
    const auto question = refCast<ConfirmationDialogCraftItem>(DialogManager::getActive());
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$infoText"),
              std::to_string(price) + " " + LocalizationManager::msgForCount("currency", price));
    savePicture("laboratory-craft-question");
    tap(*question, "CraftThisItemButtonMC");

    EXPECT_EQ(lunar(), before - price);
    const auto running = BM::getCraftItemAppointmentById(*laboratory, item(0)->getItemId());
    ASSERT_TRUE(running);
    auto& entry = dialog->child("queue0");
    EXPECT_TRUE(shown(entry, "queueFinishNow"));
    // No time has been waited since the craft began, so the time left is still the whole build
    // time.
    EXPECT_EQ(textOf(entry, "queueTime"), TimeManager::secsToString(item(0)->getBuildTimeInSeconds(0), 2));
    // The price belongs to one appointment and is looked up by its slot, so it is taken from the
    // craft found above and not from the entry's number.
    EXPECT_EQ(textOf(entry, "queueCost"), std::to_string(BM::getStargemCostForSpeedUpAppointment(
                                              *laboratory, BM::kAppointmentTypeCraftItem, running->getSlot())));
    savePicture("laboratory-crafting");
}

// At the third level three crafts fit. One runs while the others wait, and entries keep their
// places when the first is done.
TEST_F(Laboratory, QueuedCraftsWaitAndTheNextRunsWhenTheFirstIsDone) {
    const auto dialog = open(2);
    craft(0);
    craft(0);
    craft(0);
    // The crafts were placed without the dialog, so its callback is called by hand with an
    // accepting answer to make it show them.
    dialog->onCraftStarted(0, 0, kReturnTypeTrue);
    frames();
    EXPECT_EQ(textOf(dialog->child("queue1"), "queueTime"), LocalizationManager::msg("laboratory_slot_queued"));
    EXPECT_EQ(textOf(dialog->child("queue2"), "queueTime"), LocalizationManager::msg("laboratory_slot_queued"));
    EXPECT_TRUE(shown(dialog->child("queue2"), "queueCancel"));
    // The upgrade of an item that is being crafted waits.
    EXPECT_FALSE(dialog->child("item0").child<ButtonElement>("upgradeItemButton").m_ButtonEnabled);
    savePicture("laboratory-queue");

    // The build time is cut to whole seconds, so the added second makes sure that the clock passes
    // the finish.
    wait(std::chrono::seconds(toInt(item(0)->getBuildTimeInSeconds(0)) + 1));
    frames();
    EXPECT_FALSE(shown(dialog->child("queue0"), "queueFinishNow"));
    // The finished item waits for a battle, and its entry says so rather than standing unlabelled.
    EXPECT_EQ(textOf(dialog->child("queue0"), "itemName"), LocalizationManager::msg("laboratory_slot_ready"));
    // The finished craft keeps entry 0, so the running one is found in entry 1 and not moved up.
    EXPECT_TRUE(shown(dialog->child("queue1"), "queueFinishNow"));
    // The next craft shows its time from the following tick.
    wait(1s);
    frames();
    // Only the waiting label is ruled out, because the exact time left depends on when the second
    // craft began.
    EXPECT_NE(textOf(dialog->child("queue1"), "queueTime"), LocalizationManager::msg("laboratory_slot_queued"));
}

// The question is left unanswered while the craft runs out. It must close by itself, and the
// stargems must stay as they were.
TEST_F(Laboratory, AFinishNowQuestionLapsesWithItsCraftAndChargesNothing) {
    const auto dialog = open();
    craft(0);
    dialog->onCraftStarted(0, 0, kReturnTypeTrue);
    frames();
    const int stargems = player().getCurrency2();
    tap(dialog->child("queue0"), "queueFinishNow");
    const auto question = refCast<ConfirmationDialogSpeedUpCraftItem>(DialogManager::getActive());
    ASSERT_TRUE(question);
    savePicture("laboratory-finish-now");
    // The wait outlasts the craft that the open question is about, which leaves nothing to speed
    // up.
    wait(std::chrono::seconds(toInt(item(0)->getBuildTimeInSeconds(0)) + 1));
    frames();
    EXPECT_TRUE(question->isClosed());
    EXPECT_EQ(player().getCurrency2(), stargems);
}

// The balance is read after the craft was paid for, so the difference measures the refund alone.
TEST_F(Laboratory, CancellingAQueuedCraftRefundsHalfAndFreesItsEntry) {
    const auto dialog = open();
    craft(0);
    dialog->onCraftStarted(0, 0, kReturnTypeTrue);
    frames();
    const int before = lunar();
    tap(dialog->child("queue0"), "queueCancel");
    const auto question = refCast<ConfirmationDialogCancelItem>(DialogManager::getActive());
    ASSERT_TRUE(question);
    tap(*question, "OkButtonMC");
    takeProblems();
    // The whole-number division rounds down: a price of 15 would give back 7.
    EXPECT_EQ(lunar(), before + toInt(item(0)->getBuildCost(0).front()->value) / 2);
    EXPECT_EQ(textOf(dialog->child("queue0"), "itemName"), LocalizationManager::msg("laboratory_slot_available"));
}

TEST_F(Laboratory, AnUpgradeAskedForOnTheSlotRunsWithItsTimeAndItsFinishPrice) {
    const auto dialog = open();
    // Two prices matter here. This one is paid to raise the item from level 0; the question also
    // shows what one craft will cost at level 1.
    const int price = toInt(item(0)->getUpgradeCost(0).front()->value);
    const int before = lunar();
    // The reference is used again after the upgrade has started, so the test counts on the dialog
    // keeping its item slots rather than making new ones.
    auto& slot = dialog->child("item0");
    tap(slot, "upgradeItemButton");
    const auto question = refCast<ConfirmationDialogUpgradeItem>(DialogManager::getActive());
    ASSERT_TRUE(question);
    EXPECT_EQ(textOf(*question, "info$newItemCost"), std::to_string(toInt(item(0)->getBuildCost(1).front()->value)));
    savePicture("laboratory-upgrade-question");
    tap(*question, "OkButtonMC");

    EXPECT_EQ(lunar(), before - price);
    const auto upgrade = BM::getUpgradeItemAppointmentById(*laboratory, item(0)->getItemId());
    ASSERT_TRUE(upgrade);
    // The slot takes up the running upgrade with the clock's next tick, so a second has to pass
    // before its timer is read.
    wait(1s);
    frames();
    EXPECT_TRUE(shown(slot, "grayOut"));
    // The two buttons trade places: while the upgrade runs, the one that speeds it up stands in
    // for the one that starts it.
    EXPECT_FALSE(slot.child<ButtonElement>("upgradeItemButton").getDisplay()->visible());
    EXPECT_TRUE(slot.child<ButtonElement>("speedUpUpgradeButton").getDisplay()->visible());
    // The expected text is worked out from the clock as it is now, so the second already waited is
    // gone from both sides.
    EXPECT_EQ(textOf(slot, "upgradeTimeRemaining"),
              TimeManager::secsToString(TimeManager::timeUntilSTS(upgrade->getFinishTime()), 2));
    EXPECT_EQ(textOf(slot, "upgradeCost"), std::to_string(BM::getStargemCostForSpeedUpAppointment(
                                               *laboratory, BM::kAppointmentTypeUpgradeItem, upgrade->getSlot())));
    savePicture("laboratory-upgrading");
}

// Paying ends the craft at once, with no waiting: the item joins the player's battle items and
// entry 0 changes from a running craft to a ready one.
TEST_F(Laboratory, FinishingACraftForStargemsMakesItAReadyItem) {
    const auto dialog = open();
    craft(0);
    dialog->onCraftStarted(0, 0, kReturnTypeTrue);
    frames();
    player().adjustGameVar(Player::GAME_VAR_CURRENCY2, 100, "test");
    // Read after the top-up, so that only the price separates it from the later balance.
    const int stargems = player().getCurrency2();
    // From here on this name hides the fixture's craft(), so further crafts must be placed above
    // this line. The reference is also kept to ask the same appointment later whether it is
    // finished.
    const auto craft = BM::getCraftItemAppointmentById(*laboratory, item(0)->getItemId());
    const int price =
        BM::getStargemCostForSpeedUpAppointment(*laboratory, BM::kAppointmentTypeCraftItem, craft->getSlot());
    tap(dialog->child("queue0"), "queueFinishNow");
    const auto question = refCast<ConfirmationDialogSpeedUpCraftItem>(DialogManager::getActive());
    ASSERT_TRUE(question);
    // This question is accepted through its stargem symbol, unlike the upgrade and cancel
    // questions with their OK button.
    tap(*question, ConfirmationDialogSpeedUpCraftItem::kStargemSymbol);
    EXPECT_EQ(player().getCurrency2(), stargems - price);
    // The build time has not passed, so a finished appointment here can only come from the
    // payment.
    EXPECT_TRUE(craft->isFinished(now()));
    EXPECT_EQ(player().getAllBattleItems().size(), 1U);
    EXPECT_FALSE(shown(dialog->child("queue0"), "queueFinishNow"));
    EXPECT_EQ(textOf(dialog->child("queue0"), "itemName"), LocalizationManager::msg("laboratory_slot_ready"));
    savePicture("laboratory-ready-item");
    // The ready item is shown over the laboratory, which has no art here.
    EXPECT_THAT(takeProblems(), testing::Each(testing::HasSubstr("with no urlStr")));
}

TEST_F(Laboratory, TheBackKeyDeclinesEachQuestion) {
    const auto dialog = open();
    // The cancel and finish questions are about an appointment, so one has to exist before the
    // options are put together.
    craft(0);
    // Built anew for each question. Declining changes nothing, so the same craft is found every
    // time.
    const auto options = [&] {
        return CraftConfirmationOptions{
            .tile = laboratory,
            .tag = LootManager::getTagById(item(0)->getItemId()),
            .buildingItem = item(0),
            .appointment = BM::getCraftItemAppointmentById(*laboratory, item(0)->getItemId())};
    };
    using Open = Ref<Dialog> (*)(ConfirmationCallback, const CraftConfirmationOptions&);
    // Writing each function as an Open gives the list a single element type, so one loop can put
    // all the questions through the same steps.
    for (const Open question : {Open(&HudCreationManager::confirmationDialogCraftItem),
                                Open(&HudCreationManager::confirmationDialogUpgradeItem),
                                Open(&HudCreationManager::confirmationDialogCancelItem),
                                Open(&HudCreationManager::confirmationDialogSpeedUpCraftItem),
                                Open(&HudCreationManager::confirmationDialogSpeedUpItemUpgrade)}) {
        // A fresh list for each question means that exactly one answer is accepted: silence fails,
        // and so does answering twice.
        std::vector<int> answers;
        // Inside the loop this name hides the fixture's shown().
        const auto shown = question([&](DialogResult result) { answers.push_back(result); }, options());
        frames();
        DialogManager::onAndroidBackButton();
        frames();
        EXPECT_TRUE(shown->isClosed());
        EXPECT_EQ(answers, std::vector<int>{kReturnTypeFalse});
    }
    // With every question gone the laboratory's dialog is active again, so the back key closed the
    // questions and not the dialog beneath them.
    EXPECT_EQ(DialogManager::getActive(), dialog);
}

TEST_F(Laboratory, AnItemsMarksShowItsLevelAndTheTopLevelOffersNoUpgrade) {
    const auto tag = LootManager::getTagById(601);
    ASSERT_EQ(tag->battleUpgradeInfo.size(), 3U);
    // The steps of open() are written out here because the item's level must be set between adding
    // the laboratory and creating the dialog, so that the first display already counts it.
    laboratory = addBuilding(BM::kBuildingTypeLaboratory, 2);
    player().getItemUpgradeData(item(1)->getItemId())->setUpgradeLevel(1);
    const auto dialog = refCast<CraftItemsDialog>(HudCreationManager::craftItemsDialog(*laboratory));
    frames();
    auto& upgrade = dialog->child("item1").child<ButtonElement>("upgradeItemButton");
    std::vector<std::string> marks;
    for (int i = 0; i < 3; ++i) {
        const auto star =
            upgrade.getDisplayAsContainer()->getChildByName<display::MovieClip>("star" + std::to_string(i));
        marks.push_back(star->currentLabel());
    }
    // Levels count from 0 and a mark is filled up to and including the level: at level 1 marks 0
    // and 1 are stars and mark 2 is empty.
    EXPECT_EQ(marks, (std::vector<std::string>{"star", "star", "none"}));

    // The last level is one less than the count: three levels would end at 2.
    const int top = item(1)->getUpgradeCount() - 1;
    player().getItemUpgradeData(item(1)->getItemId())->setUpgradeLevel(top);
    // The level was changed directly in the player's data, so the dialog has to be told to read it
    // again.
    dialog->updateDisplay();
    frames();
    EXPECT_EQ(textOf(upgrade, "upgradeText"), LocalizationManager::msg("laborartory_max_upgrade"));
    // At the top level the button still answers a tap, but with a notice instead of the upgrade
    // question.
    tap(upgrade, "upgradeText");
    const auto notice = DialogManager::getActive();
    ASSERT_TRUE(notice);
    EXPECT_EQ(textOf(*notice, "info$infoText"), LocalizationManager::msg("infodialog_28_info"));
}

// While its item is being crafted the upgrade button is grey and cannot be pressed; its marks still count the level
// in colour, as they do when it can.
TEST_F(Laboratory, AnItemsMarksKeepTheirColourWhileItsUpgradeButtonIsGreyedByACraft) {
    const auto dialog = open();
    auto& upgrade = dialog->child("item0").child<ButtonElement>("upgradeItemButton");
    // A filter on a container also colours what it contains, so looking at the part alone is not
    // enough. This climbs from the part through its parents until it finds the grey filter or has
    // looked at the button itself.
    const auto greyed = [&upgrade](const display::DisplayObject& part) {
        for (auto above = &part; above; above = above->parent().get()) {
            if (std::ranges::find(above->filters(), display::Filter{ButtonElement::s_DesaturateFilter}) !=
                above->filters().end())
                return true;
            // Tested after the filters, so the button's own filter counts while those of the slot
            // around it do not.
            if (above == upgrade.getDisplay().get()) break;
        }
        return false;
    };
    const auto mark = [&upgrade](int i) {
        return upgrade.getDisplayAsContainer()->getChildByName<display::MovieClip>("star" + std::to_string(i));
    };
    const auto label = upgrade.getDisplayAsContainer()->getChildByName("upgradeText");
    // Both parts are dereferenced later, so a missing one ends the test here.
    ASSERT_TRUE(mark(0) && label);
    // Checked before the craft too, so that the grey found afterwards is known to come from it.
    EXPECT_FALSE(greyed(*label));

    craft(0);
    dialog->updateDisplay();
    frames();
    savePicture("laboratory-marks-while-crafting");
    EXPECT_FALSE(upgrade.m_ButtonEnabled);
    EXPECT_TRUE(greyed(*label)) << "the button does not look disabled";
    EXPECT_EQ(mark(0)->currentLabel(), "star");
    EXPECT_FALSE(greyed(*mark(0))) << "the level's mark is grey";
    // Mark 1 is beyond the item's level 0, yet it must stay free of the grey as well: the rule
    // covers the marks not reached, not only the filled one.
    EXPECT_FALSE(greyed(*mark(1)));
}

// The craft question describes the level the item has, info 0, while the upgrade question
// describes the one it would reach, info 1. That is why at least two infos are needed.
TEST_F(Laboratory, TheCraftAndUpgradeQuestionsTellWhatTheLevelGivesTakesAndCosts) {
    const auto dialog = open();
    const auto tag = LootManager::getTagById(item(0)->getItemId());
    ASSERT_GE(tag->battleUpgradeInfo.size(), 2U);
    tap(dialog->child("item0"), "buyItemButton");
    const auto craft = refCast<ConfirmationDialogCraftItem>(DialogManager::getActive());
    ASSERT_TRUE(craft);
    const double buildTime = item(0)->getBuildTimeInSeconds(0);
    EXPECT_EQ(textOf(*craft, "info$craftingItemInfo"), tag->battleUpgradeInfo[0]->m_Description);
    EXPECT_EQ(textOf(*craft, "info$craftingTimeInfo"), TimeManager::secsToString(buildTime));
    // The time is cut to whole seconds before it is turned into a cost, and the cost is cut again
    // for the text; both must match what the dialog does.
    EXPECT_EQ(craft->craftingUpgradeCost(), std::to_string(toInt(StoreManager::timeToCost(toInt(buildTime))->value)));
    // The first question has to be closed so that the next tap reaches the item under it.
    DialogManager::onAndroidBackButton();
    frames();

    tap(dialog->child("item0"), "upgradeItemButton");
    const auto upgrade = refCast<ConfirmationDialogUpgradeItem>(DialogManager::getActive());
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(textOf(*upgrade, "info$upgradeItemInfo"), tag->battleUpgradeInfo[1]->m_Description);
    EXPECT_EQ(textOf(*upgrade, "info$upgradeTimeInfo"), TimeManager::secsToString(item(0)->getUpgradeTimeInSeconds(0)));
}

// A waiting craft has no time running, so its question shows the full duration and must not count
// down until the craft ahead is done.
TEST_F(Laboratory, ACancelQuestionOnAWaitingCraftShowsItsWholeTimeUntilItStarts) {
    const auto dialog = open(2);
    craft(0);
    craft(0);
    dialog->onCraftStarted(0, 0, kReturnTypeTrue);
    frames();
    tap(dialog->child("queue1"), "queueCancel");
    const auto question = refCast<ConfirmationDialogCancelItem>(DialogManager::getActive());
    ASSERT_TRUE(question);
    // Position 1 in order is the craft of entry 1, the one whose cancel button was tapped.
    const auto waiting = BM::getLaboratoryCraftAppointmentsInOrder(*laboratory, false).at(1);
    ASSERT_FALSE(waiting->isStarted(now()));
    const std::string whole = TimeManager::secsToString(waiting->getDuration(), 2);
    EXPECT_EQ(textOf(*question, ConfirmationDialogCancelItem::kTimeText), whole);
    // The first craft must last longer than this, or the waiting one would start and its text
    // would rightly change.
    wait(5s);
    frames();
    EXPECT_FALSE(question->isClosed());
    EXPECT_EQ(textOf(*question, ConfirmationDialogCancelItem::kTimeText), whole);
}

// The question is accepted twice, first with no stargems and then with enough. Only the second
// time may the level rise.
TEST_F(Laboratory, FinishingAnUpgradeForStargemsAsksUnderItsOwnTitleAndRaisesTheLevelOnlyWhenPaid) {
    const auto dialog = open();
    ASSERT_EQ(BM::payForAndScheduleAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, BM::kAppointmentSlotIdle,
                                               {.lootId = item(0)->getItemId()}),
              BM::kAppointmentErrorNone);
    // The upgrade was scheduled without the dialog, which shows the button to speed it up only
    // after being refreshed.
    dialog->updateDisplay();
    wait(1s);
    frames();
    const auto upgrade = BM::getUpgradeItemAppointmentById(*laboratory, item(0)->getItemId());
    ASSERT_TRUE(upgrade);
    // Read from the player's data at each call, so the same check serves before and after the
    // payment.
    const auto level = [&] { return player().getItemUpgradeData(item(0)->getItemId())->getUpgradeLevel(); };
    const auto ask = [&] {
        tap(dialog->child("item0"), "speedUpUpgradeButton");
        return refCast<ConfirmationDialogSpeedUpItemUpgrade>(DialogManager::getActive());
    };

    player().setCurrency2(0);
    const auto poor = ask();
    ASSERT_TRUE(poor);
    const int price =
        BM::getStargemCostForSpeedUpAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, upgrade->getSlot());
    EXPECT_EQ(poor->infoTitle(), LocalizationManager::msg("infodialog_26_title"));
    EXPECT_EQ(poor->infoText(), LocalizationManager::msg("laboratory_finish_upgrade", ValueList{price}));
    tap(*poor, "OkButtonMC");
    frames();
    // Accepting without the money leads to the shortfall dialog, and the upgrade runs on
    // untouched.
    EXPECT_TRUE(refCast<InsufficientFundsStargemsDialog>(DialogManager::getActive()));
    EXPECT_EQ(level(), 0);
    EXPECT_TRUE(upgrade->isScheduled());
    DialogManager::onAndroidBackButton();
    frames();

    // The question stays open while the upgrade runs on: its price follows, and what it shows is what is taken.
    player().setCurrency2(price + 4);
    const auto paid = ask();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->starGemValue(), price);
    // Three quarters of the time left go by, so the upgrade is still running but cheaper. With 400
    // seconds left this waits 300.
    wait(std::chrono::seconds(toInt(upgrade->getTimeRemaining(now()) * 3 / 4)));
    frames();
    const int later =
        BM::getStargemCostForSpeedUpAppointment(*laboratory, BM::kAppointmentTypeUpgradeItem, upgrade->getSlot());
    // If the price had not fallen, the checks below could not tell the new price from the old, so
    // the test stops here.
    ASSERT_LT(later, price);
    EXPECT_EQ(paid->starGemValue(), later);
    EXPECT_EQ(textOf(*paid, "info$infoText"),
              LocalizationManager::msgForCount("laboratory_finish_upgrade", later, ValueList{later}));
    tap(*paid, "OkButtonMC");
    frames();
    EXPECT_EQ(player().getCurrency2(), price + 4 - later);
    EXPECT_EQ(level(), 1);
    // A finished upgrade is no longer found by its item, which frees the item for the next one.
    EXPECT_FALSE(BM::getUpgradeItemAppointmentById(*laboratory, item(0)->getItemId()));
}

}  // namespace
}  // namespace driftkin
