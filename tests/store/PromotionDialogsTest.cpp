// The promotion dialogs: what an offer shows, and what a tap on its buy button buys.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PromotionSaveData.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/RunLoop.h"
#include "platform/services/Billing.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/Trackers.h"
#include "support/game/RewardTags.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// The species that the test offers give and that beastsOfOffer counts; both must use the same one
// for the counts to mean anything.
constexpr int kBeastSpecies = MonsterTag::STARTER_PET_IDS[1];

// Builds an offer by hand, so a test can choose its currency, price and discount without the
// store's catalogue. It has a single cost and a single beast as its reward; tests that need
// something else replace those lists afterwards.
Ref<StoreItemVO> offer(int id, int costType, double price, double discountPercent) {
    const auto item = make<StoreItemVO>();
    item->id = id;
    item->name = "Explorer's bundle";
    item->m_IsPromotion = true;
    item->m_Limit = -1;
    item->m_DiscountPercent = discountPercent;
    const auto cost = make<CostVO>(costType, 0, costType == CostVO::kCostTypeIap ? 5 : -1);
    cost->value = price;
    item->m_Costs = {cost};
    const auto beast = make<RewardTag>();
    beast->m_Type = RewardTag::kRewardTypeBeast;
    beast->m_Id = kBeastSpecies;
    item->m_Rewards = {beast};
    return item;
}

class PromotionDialogs : public test::RulesTest {
protected:
    // The offers wait in the queue away from the homeworld.
    void SetUp() override {
        RulesTest::SetUp();
        Game::forceSetGameMode(GAME_MODE_PLAY);
    }
    void TearDown() override {
        // The game mode is set through a static call and would carry over into the next test, so
        // it is put back before the base class tears down.
        Game::forceSetGameMode(GAME_MODE_INIT);
        RulesTest::TearDown();
    }

    // Opens the window for one offer and runs frames before handing it out, so that the dialog
    // queue has dealt with it when a test reads or taps it.
    Ref<PromotionDialog> openSingle(const Ref<StoreItemVO>& item) {
        const auto dialog = refCast<PromotionDialog>(HudCreationManager::promotionDialogSingle(*item));
        frames();
        return dialog;
    }

    // Counts the player's pets of the offered species, not purchases. The tests rely on the player
    // starting with none of them, so 0 means nothing was given and 1 means it was given once.
    static long beastsOfOffer() {
        return std::ranges::count_if(player().pets, [](const Ref<Pet>& pet) { return pet->tag->id == kBeastSpecies; });
    }

    // A child that is missing counts as not visible, so a wrong name would also pass a check for a
    // hidden icon. The same names are therefore expected to be visible on an offer in stargems.
    static bool visible(HudElement& screen, const std::string& name) {
        const auto child = screen.getDisplayAsContainer()->getChildByName(name);
        return child && child->visible();
    }

    // The dialog queued last, or null when the queue is empty.
    Ref<Dialog> topDialog() {
        return DialogManager::queuedDialogs().empty() ? nullptr : DialogManager::queuedDialogs().back();
    }
};

// A change of the save brought level five, and was taken back with it (a raid's results that the server refused): the
// level's promotion, offered as the level came, goes with it, and is offered once the player reaches level five.
TEST_F(PromotionDialogs, TheLevelFiveOfferOfALevelTakenBackComesWhenTheLevelIsReached) {
    const int id = PromotionManager::kLevelFivePromotionId;
    // One level short, so that the single level gained below is the one that brings the offer.
    player().setLevel(4);
    PromotionManager::onGameLoadComplete();
    // The level is gained inside the noted change, so what the promotion manager writes to the
    // save in answer to it is noted too and can be taken back together with the level.
    const SaveDataManager::NotedChanges noted = SaveDataManager::noteChanges([] { player().incLevel(); });
    ASSERT_EQ(player().level(), 5);
    ASSERT_TRUE(player().getPromotionSaveData(id)) << "offered as level five came";
    // Looks at both places of a window, since the offer may stand in either, and a place may be
    // empty. Closed windows are left out, because one may still be in the queue when it is
    // counted.
    const auto offersOfLevelFive = [] {
        return std::ranges::count_if(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            const auto offer = refCast<PromotionDialog>(dialog);
            const auto isLevelFive = [](const Ref<StoreItemVO>& item) {
                return item && item->id == PromotionManager::kLevelFivePromotionId;
            };
            return offer && !offer->isClosed() && (isLevelFive(offer->offerA()) || isLevelFive(offer->offerB()));
        });
    };
    ASSERT_EQ(offersOfLevelFive(), 1) << "its window";
    SaveDataManager::takeBack(noted);
    // Taking back the change restores the saved data; this call then brings the promotions in line
    // with the level that is now saved. It has to come second, or it would still see level five.
    PromotionManager::followSavedLevel();
    ASSERT_EQ(player().level(), 4);
    EXPECT_FALSE(player().getPromotionSaveData(id)) << "the offer went with the level";
    EXPECT_EQ(offersOfLevelFive(), 0) << "and its window";
    player().incLevel();
    EXPECT_TRUE(player().getPromotionSaveData(id)) << "offered at level five, reached";
    EXPECT_EQ(offersOfLevelFive(), 1) << "once";
}

// As the row before, with the offer bought while the change waited for the server: the purchase is the player's own,
// and its record stays when the level goes, so that the offer, bought, is never made again.
TEST_F(PromotionDialogs, ALevelFiveOfferBoughtBeforeItsLevelIsTakenBackStaysBought) {
    // The store becomes ready over several frames. The limit of 100 turns lets a store that never
    // gets ready fail at the next check instead of hanging the test.
    for (int turn = 0; turn < 100 && !StoreManager::inited(); ++turn) frames();
    const int id = PromotionManager::kLevelFivePromotionId;
    ASSERT_TRUE(StoreManager::getItemById(id));
    Globals::playerID = player().playerID;
    player().setLevel(4);
    PromotionManager::onGameLoadComplete();
    const SaveDataManager::NotedChanges noted = SaveDataManager::noteChanges([] { player().incLevel(); });
    ASSERT_TRUE(player().getPromotionSaveData(id)) << "offered as level five came";
    // The purchase arrives in the form of the server's answer: a pair whose first entry is null
    // and whose second is the list of purchases.
    Player::getPurchasesCallback(listOf(nullptr, listOf(ValueMap{{"transactionId", "t-5"}, {"itemId", id}})));
    frames();
    takeProblems();
    ASSERT_TRUE(player().getPromotionSaveData(id) && player().getPromotionSaveData(id)->getPurchased()) << "bought";
    // The second argument picks the records that must survive. Without it the taking back would
    // remove the purchase together with the level, as it removes the unbought offer in the test
    // before.
    SaveDataManager::takeBack(noted, &PromotionManager::recordsAPurchase);
    PromotionManager::followSavedLevel();
    ASSERT_EQ(player().level(), 4);
    const Ref<PromotionSaveData> record = player().getPromotionSaveData(id);
    EXPECT_TRUE(record && record->getPurchased()) << "the purchase's record stays";
    const auto openOffers = [] {
        return std::ranges::count_if(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            const auto offer = refCast<PromotionDialog>(dialog);
            return offer && !offer->isClosed() && offer->offerA() &&
                   offer->offerA()->id == PromotionManager::kLevelFivePromotionId;
        });
    };
    // Windows from the first time at level five are closed here, so that a later count can only
    // find a new offer.
    DialogManager::closeAll();
    // Past the day that the purchase holds the offer back.
    wait(std::chrono::hours(48));
    frames();
    takeProblems();
    player().incLevel();
    frames();
    EXPECT_EQ(openOffers(), 0) << "level five, reached again, offers nothing bought";
    takeProblems();
}

TEST_F(PromotionDialogs, ThePriceBeforeTheDiscountEndsInNineWhenItsCentsAreARoundTen) {
    struct Case {
        double price;
        double discount;
        const char* shown;
    };
    for (const Case c : {Case{4.95, 50, "$ 9.99"}, Case{2.25, 50, "$ 4.59"}, Case{4.99, 50, "$ 9.98"},
                         Case{6.00, 50, "$ 12"}, Case{5.99, 40, "$ 9.98"}}) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(PromotionDialog::undiscountedPriceText(*offer(1, CostVO::kCostTypeIap, c.price, c.discount)),
                  c.shown);
    }
    // Stargem prices are whole numbers and get no nine: 75 / 0.75 and 70 / 0.7 both show 100. A
    // cost of the other currency type has no earlier price to show at all.
    EXPECT_EQ(PromotionDialog::undiscountedPriceText(*offer(1, CostVO::kCostTypeCurrency2, 75, 25)), "100");
    EXPECT_EQ(PromotionDialog::undiscountedPriceText(*offer(1, CostVO::kCostTypeCurrency2, 70, 30)), "100");
    EXPECT_FALSE(PromotionDialog::undiscountedPriceText(*offer(1, CostVO::kCostTypeCurrency, 70, 30)));
}

TEST_F(PromotionDialogs, AnOfferInMoneyHidesItsStargemIconsAndAStargemOfferKeepsThem) {
    const auto money = openSingle(offer(4911, CostVO::kCostTypeIap, 4.95, 50));
    savePicture("promotion-single");
    EXPECT_EQ(textOf(*money, PromotionDialog::kLeftPrice), "$ 9.99");
    EXPECT_EQ(textOf(*money, "promotion$getLocName"), "Explorer's bundle");
    EXPECT_EQ(textOf(*money, PromotionDialog::kOffText), "OFF");
    EXPECT_FALSE(visible(*money, PromotionDialog::kStargemA));
    auto& button = money->child<ButtonElement>(PromotionDialog::kBuyButton);
    EXPECT_FALSE(button.getDisplayAsContainer()->getChildByName(PromotionDialog::kButtonStargem)->visible());
    money->close();
    frames();

    // Stargems stand on the left and money on the right, so one window shows both cases and an
    // icon switched on the wrong side is noticed.
    const auto gems = refCast<PromotionDialog>(HudCreationManager::promotionDialog(
        *offer(1, CostVO::kCostTypeCurrency2, 75, 25), *offer(2, CostVO::kCostTypeIap, 2.25, 50)));
    frames();
    savePicture("promotion-two");
    EXPECT_EQ(textOf(*gems, PromotionDialog::kLeftPrice), "100");
    EXPECT_EQ(textOf(*gems, PromotionDialog::kRightPrice), "$ 4.59");
    EXPECT_TRUE(visible(*gems, PromotionDialog::kStargemA));
    EXPECT_FALSE(visible(*gems, PromotionDialog::kStargemB));
    // Both halves have a buy button of the same name, so each is looked up inside its own half.
    const auto a = gems->findChild(PromotionDialog::kOfferA)->findChild<ButtonElement>(PromotionDialog::kBuyButton);
    const auto b = gems->findChild(PromotionDialog::kOfferB)->findChild<ButtonElement>(PromotionDialog::kBuyButton);
    EXPECT_TRUE(a->getDisplayAsContainer()->getChildByName(PromotionDialog::kButtonStargem)->visible());
    EXPECT_FALSE(b->getDisplayAsContainer()->getChildByName(PromotionDialog::kButtonStargem)->visible());
}

// Uses the two bundles of the loaded catalogue instead of offers built by hand, so a change to
// their prices, discounts or pictures in the data has to be followed here.
TEST_F(PromotionDialogs, TheStoresBundlesShowTheirPictureAndTheirPriceNowAndBefore) {
    const auto explorer = StoreManager::getItemById(4911);
    const auto breeder = StoreManager::getItemById(4912);
    ASSERT_TRUE(explorer && breeder);
    const auto dialog = refCast<PromotionDialog>(HudCreationManager::promotionDialog(*explorer, *breeder));
    frames(3);
    savePicture("promotion-bundles");
    struct Case {
        const char* scope;
        const StoreItemVO* item;
        const char* now;
        const char* before;
    };
    for (const Case c : {Case{PromotionDialog::kOfferA, explorer.get(), "$ 9.99", "$ 16.65"},
                         Case{PromotionDialog::kOfferB, breeder.get(), "$ 14.99", "$ 27.25"}}) {
        SCOPED_TRACE(c.scope);
        const auto offerBox = dialog->findChild(c.scope);
        ASSERT_TRUE(offerBox);
        EXPECT_FALSE(c.item->getFilename().empty());
        const auto picture = offerBox->findChild("promotion$getFilename");
        ASSERT_TRUE(picture);
        // The picture element keeps the file name it was given as its value, so this shows that
        // each half got the picture of its own bundle and not the other's.
        EXPECT_EQ(picture->getValue("promotion$getFilename").asText(), c.item->getFilename());
        EXPECT_EQ(textOf(*offerBox, "promotion$getStoreItemCost"), c.now);
    }
    // These follow the rule for earlier prices: 16.65 less 40 percent is 9.99, and 14.99 / 0.55 is
    // 27.254, shown as 27.25. Neither ends in a round ten, so no nine is put in.
    EXPECT_EQ(textOf(*dialog, PromotionDialog::kLeftPrice), "$ 16.65");
    EXPECT_EQ(textOf(*dialog, PromotionDialog::kRightPrice), "$ 27.25");
}

// A second single offer leaves the first one open, while a window with two offers closes both of
// the singles that came before it.
TEST_F(PromotionDialogs, TwoOffersReplaceTheOpenOnesAndASingleOfferLeavesThem) {
    const auto first = openSingle(offer(1, CostVO::kCostTypeIap, 4.99, 50));
    const auto second = openSingle(offer(2, CostVO::kCostTypeIap, 4.99, 50));
    EXPECT_FALSE(first->isClosed());
    const auto pair = HudCreationManager::promotionDialog(*offer(3, CostVO::kCostTypeIap, 4.99, 50),
                                                          *offer(4, CostVO::kCostTypeIap, 4.99, 50));
    frames();
    EXPECT_TRUE(first->isClosed());
    EXPECT_TRUE(second->isClosed());
    EXPECT_FALSE(pair->isClosed());
}

TEST_F(PromotionDialogs, AStargemBeastIsPaidForAndArrivesOnlyWhenThePlayerHasTheGems) {
    const auto item = offer(4901, CostVO::kCostTypeCurrency2, 75, 25);
    // One gem below the price of 75, the closest balance that must still be refused.
    player().setCurrency2(74);
    const auto dialog = openSingle(item);
    tap(*dialog, PromotionDialog::kBuyButton);
    frames();
    takeProblems();
    EXPECT_EQ(player().getCurrency2(), 74) << "nothing is charged without the gems";
    EXPECT_EQ(beastsOfOffer(), 0);
    EXPECT_FALSE(dialog->isClosed());

    // Enough gems: the tap only asks; nothing is charged or given before the answer.
    player().setCurrency2(100);
    tap(*dialog, PromotionDialog::kBuyButton);
    frames();
    takeProblems();
    EXPECT_EQ(player().getCurrency2(), 100);
    EXPECT_EQ(beastsOfOffer(), 0);

    // What an accepted answer starts: the beast comes with the payment.
    StoreManager::startPurchaseAsync(*item);
    frames();
    // 100 - 75 leaves 25, which is less than the price, so the second attempt below must fail in
    // the purchase itself: this way of starting it asks no question first.
    EXPECT_EQ(player().getCurrency2(), 25);
    EXPECT_EQ(beastsOfOffer(), 1);
    StoreManager::startPurchaseAsync(*item);
    frames();
    takeProblems();
    EXPECT_EQ(player().getCurrency2(), 25) << "too few gems left for a second one";
    EXPECT_EQ(beastsOfOffer(), 1);
}

TEST_F(PromotionDialogs, AStargemOfferWhosePriceMakesALevelCountsTheLevelsLunarBeforeItIsBought) {
    // The stargems paid bring the experience that makes the level; the offer's lunar fills the storage to the brim,
    // and the level's lunar would then be lost.
    constexpr int kOfferLunar = 1500;
    player().setLevel(9);
    const auto item = offer(4901, CostVO::kCostTypeCurrency2, 20, 50);
    // Lunar takes the place of the beast, because only a reward that goes into the storage can
    // make it overflow.
    item->m_Rewards = {test::lunarReward(kOfferLunar)};
    // The test needs the payment to bring at least one point of experience; with none there would
    // be no new level and no question to expect.
    ASSERT_GE(StoreManager::experienceForBuying(*item), 1);
    player().setCurrency2(100);
    // Puts the player one point below the next level. With 50 points gathered and 200 to go, for
    // example, this sets 249 of 250.
    player().setXpTowardNextLevel(player().getXpTowardNextLevel() + player().getXPToGoBeforeLevelingUp() - 1);
    // The room left is exactly the offer's 1500 lunar. The offer alone fits, so a warning can only
    // come from the lunar of the new level.
    player().setCurrency(player().getMaxCurrency() - kOfferLunar);
    const auto dialog = openSingle(item);
    tap(*dialog, PromotionDialog::kBuyButton);
    frames();
    const auto question = queued<ConfirmationDialogSimple>();
    ASSERT_TRUE(question) << "the level's lunar would go without a word";
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("storage_overflow_title"));
    EXPECT_EQ(player().getCurrency2(), 100) << "nothing is paid before the answer";
}

TEST_F(PromotionDialogs, AFailedPurchaseInMoneyKeepsTheDialogOpenAndGivesNothing) {
    // A product that billing does not know cannot be bought.
    const auto item = offer(4911, CostVO::kCostTypeIap, 4.95, 50);
    item->m_Costs.front()->itemID = 999;
    const auto dialog = openSingle(item);
    tap(*dialog, PromotionDialog::kBuyButton);
    frames();
    takeProblems();
    EXPECT_FALSE(dialog->isClosed());
    // The notice is queued after the offer, which makes it the last dialog, while the offer stays
    // open behind it for another try.
    const auto notice = refCast<InfoDialog>(topDialog());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoTitle(), "Not purchased");
    EXPECT_EQ(beastsOfOffer(), 0);
}

TEST_F(PromotionDialogs, AVerifiedPurchaseInMoneyGivesTheBeastOnce) {
    const auto item = offer(4911, CostVO::kCostTypeIap, 4.95, 50);
    item->name = "store_explorer_bundle";
    // The catalogue is replaced by this one item before the store is started again, so that the
    // purchase below is matched with the offer that the test built.
    GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items", {item});
    StoreManager::init();
    StoreManager::finalizeCatalogue();
    // Compares references: the store must hand out this very object and not an equal one.
    ASSERT_EQ(StoreManager::getItemById(item->id), item);
    const ValueMap purchase{{"transactionId", "t-1"}, {"itemId", 4911}};
    Player::getPurchasesCallback(listOf(nullptr, listOf(purchase)));
    frames();
    takeProblems();
    EXPECT_EQ(beastsOfOffer(), 1);
    // The same transaction comes a second time, as it can when the list of purchases is fetched
    // again. It is recognised by its transaction id, so the beast is not given twice.
    Player::getPurchasesCallback(listOf(nullptr, listOf(purchase)));
    frames();
    takeProblems();
    EXPECT_EQ(beastsOfOffer(), 1) << "a transaction granted before is not granted again";
}

// Follows the offer from below level five to its end: nothing at level four, one window when level
// five comes, and nothing again an hour later.
TEST_F(PromotionDialogs, ReachingLevelFiveOffersItsBundleForTheLastHourOfARegularPromotion) {
    for (int turn = 0; turn < 100 && !StoreManager::inited(); ++turn) frames();
    ASSERT_TRUE(StoreManager::getItemById(PromotionManager::kLevelFivePromotionId));
    player().setLevel(4);
    PromotionManager::onGameLoadComplete();
    const auto openOffers = [] {
        return std::ranges::count_if(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            return refCast<PromotionDialog>(dialog) && !dialog->isClosed();
        });
    };
    EXPECT_EQ(openOffers(), 0);
    // A level-up below five, such as the tutorial's, offers nothing yet.
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 4, .level = 4}));
    frames();
    EXPECT_EQ(openOffers(), 0);
    EXPECT_FALSE(player().getPromotionSaveData(PromotionManager::kLevelFivePromotionId));

    // Read before the level-up, so that the start and the end of the promotion can be compared
    // with the moment the level was reached.
    const auto reached = static_cast<std::uint32_t>(TimeManager::getServerTime());
    player().setLevel(5);
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 5, .level = 5}));
    frames();
    EXPECT_EQ(player().getRegularPromotionId(), PromotionManager::kLevelFivePromotionId);
    // The start is dated three hours back and the end lies one hour ahead, so the offer is the
    // last hour of a promotion of four hours.
    EXPECT_EQ(player().getRegularStartSts(), reached - 3 * TimeManager::kOneHourInSeconds);
    const Ref<PromotionSaveData> record = player().getPromotionSaveData(PromotionManager::kLevelFivePromotionId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getExpiredSts(), reached + TimeManager::kOneHourInSeconds);
    EXPECT_EQ(openOffers(), 1);

    // One hour is exactly the time that was left. The promotion id goes back to -1, which means
    // that none is running, and the window closes without a tap.
    wait(std::chrono::hours(1));
    frames();
    EXPECT_EQ(player().getRegularPromotionId(), -1) << "an hour later the offer has ended";
    EXPECT_EQ(openOffers(), 0);
    takeProblems();
}

TEST_F(PromotionDialogs, AfterAReloadASetbackStillLeadsToARegularPromotion) {
    for (int turn = 0; turn < 100 && !StoreManager::inited(); ++turn) frames();
    player().setLevel(9);
    PromotionManager::onGameLoadComplete();
    // Loading puts a new save under the player after the promotion manager has already been set
    // up, so whatever listened to the player before has to work for the reloaded one too.
    loadPlayer([](PlayerSaveData& save) { save.setLevel(9); });
    // Nothing is drawn before the setback. Without this check the draw below could have come from
    // the reload or the level alone.
    EXPECT_EQ(PromotionManager::evaluateRegularPromotions(player()), -1);
    player().dispatchEvent(CustomEvent(Player::kEventLosePveBattle));
    const int drawn = PromotionManager::evaluateRegularPromotions(player());
    ASSERT_GT(drawn, 0) << "the reloaded player's setback was heard";
    // The id drawn must belong to an item that the store marks as a regular promotion, not just to
    // any item on sale.
    EXPECT_TRUE(StoreManager::getItemById(drawn)->m_IsRegularPromotion);
    takeProblems();
}

// Follows a purchase in money through its stages: the tap, the written order, the platform's own
// question, the closed dialog, and last the list of purchases that gives the beast. The order
// matters, since the platform's question appears only after the answer to the order.
TEST_F(PromotionDialogs, APurchaseInMoneyReportsItsRevenueOnceWhenItIsGranted) {
    const auto item = offer(4911, CostVO::kCostTypeIap, 4.95, 50);
    item->name = "store_explorer_bundle";
    GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items", {item});
    StoreManager::init();
    // The test store's prices arrive as they would from the platform.
    for (int turns = 0; !StoreManager::inited() && turns < 100; ++turns) RunLoop::turn();
    const auto dialog = openSingle(item);
    tap(*dialog, PromotionDialog::kBuyButton);
    frames();
    // There is no server here: its answer to the written purchase order, which opens the platform's screen.
    const Ref<StoreIapVO> product = StoreManager::getStoreIap(item->m_Costs.front()->itemID);
    ASSERT_TRUE(product);
    StoreManager::onPurchaseOrderWritten(listOf(nullptr, product->m_ProductId));
    frames();
    // The alert must be there before its button is pressed; it stands in for the platform's
    // payment screen.
    ASSERT_TRUE(NativeAlert::current());
    NativeAlert::current()->press(Billing::kButtonBuy);
    // The platform's answer comes through the run loop and the dialog reacts to it in a frame, so
    // each turn runs both. The limit ends the wait if the dialog never closes.
    for (int turns = 0; !dialog->isClosed() && turns < 100; ++turns) {
        RunLoop::turn();
        frames();
    }
    takeProblems();
    EXPECT_TRUE(dialog->isClosed());

    // The server's list of purchases grants it, and that is when its revenue counts.
    Player::getPurchasesCallback(listOf(nullptr, listOf(ValueMap{{"transactionId", "t-1"}, {"itemId", 4911}})));
    frames();
    takeProblems();
    EXPECT_EQ(beastsOfOffer(), 1);
    const auto& reported = AnalyticsTracker::shared().businessEvents();
    // The item's id stands in brackets at the end of the event's id, so events of other items are
    // not counted. Exactly one means that neither the payment nor the grant reported it a second
    // time.
    EXPECT_EQ(std::ranges::count_if(reported, [](const auto& event) { return event.eventId.ends_with("(4911)"); }), 1);
}

// The title plate of an offer of one bundle, such as the one that a new level brings, stands within the window with
// the close button clear beside it, as an offer of two does.
TEST_F(PromotionDialogs, AnOffersTitlePlateLeavesItsCloseButtonRoomBesideIt) {
    constexpr double kPlatePadding = 18;
    constexpr double kGap = 6;
    // The windows for one and for two offers are built by different calls, so both layouts are
    // measured against the same rule.
    for (const bool single : {true, false}) {
        const auto item = offer(9001, CostVO::kCostTypeCurrency2, 20, 50);
        const auto dialog =
            single ? HudCreationManager::promotionDialogSingle(*item)
                   : HudCreationManager::promotionDialog(*item, *offer(9002, CostVO::kCostTypeCurrency2, 30, 40));
        frames();
        // Both rectangles are measured in the dialog's own coordinates, because the title and the
        // button may have different parents and positions.
        const auto self = Ref<display::DisplayObject>(dialog->getDisplay());
        const Rect title = dialog->getDisplayAsContainer()->getChildByName("promotion_dialog_title")->getBounds(self);
        const Rect close = dialog->child("CancelButtonMC").getDisplay()->getBounds(self);
        // The plate reaches 18 beyond the title's text and 6 more must stay free, so the button
        // starts at least 24 to the right of the text.
        EXPECT_GE(close.x, title.right() + kPlatePadding + kGap) << (single ? "one bundle" : "two bundles");
        // Clears the window before the next round, so that the second dialog does not open while
        // the first is still up.
        DialogManager::closeAll();
        frames();
    }
}

// The same offer is opened twice, because each way of closing needs a window of its own. The
// level-up here is to level two, so it is not the one that brings an offer itself.
TEST_F(PromotionDialogs, ALevelUpOrTheCloseButtonClosesTheDialog) {
    const auto dialog = openSingle(offer(1, CostVO::kCostTypeIap, 4.99, 50));
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 2, .level = 2}));
    frames();
    EXPECT_TRUE(dialog->isClosed());

    const auto again = openSingle(offer(1, CostVO::kCostTypeIap, 4.99, 50));
    tap(*again, "CancelButtonMC");
    frames();
    takeProblems();
    EXPECT_TRUE(again->isClosed());
}

// Waiting is seen by the display having no parent: the dialog is off the screen but still queued
// and not closed. It has to give way both to a dialog that was there first and to one that comes
// later.
TEST_F(PromotionDialogs, AnOfferWaitsOffTheScreenWhileAnotherDialogIsUpAndComesBackAfterIt) {
    const auto news = HudCreationManager::infoDialog("News", "A new planet.");
    frames();
    const auto waiting = openSingle(offer(1, CostVO::kCostTypeIap, 4.99, 50));
    EXPECT_FALSE(waiting->getDisplay()->parent()) << "not behind a dialog that came first";
    tap(*news, "DoneButtonMC");
    frames();
    EXPECT_TRUE(waiting->getDisplay()->parent());
    // Being back on the screen is not enough; the offer must also be the active dialog again.
    EXPECT_TRUE(DialogManager::isActive(*waiting));

    const auto later = HudCreationManager::infoDialog("News", "Another planet.");
    frames();
    EXPECT_FALSE(waiting->getDisplay()->parent()) << "not behind a dialog that comes later";
    EXPECT_TRUE(DialogManager::isActive(*later));
    tap(*later, "DoneButtonMC");
    frames();
    EXPECT_TRUE(waiting->getDisplay()->parent());
}

TEST_F(PromotionDialogs, TheThanksAndVipDialogsCloseByTheirButtons) {
    const auto item = offer(101, CostVO::kCostTypeIap, 4.99, 50);
    item->name = "Pouch of stargems";
    // This call hands back nothing that the test uses, so the dialog is fetched from the end of
    // the queue after a frame.
    HudCreationManager::showStargemThanksDialog(*item);
    frames();
    const auto thanks = refCast<StargemThanksDialog>(topDialog());
    ASSERT_TRUE(thanks);
    savePicture("stargem-thanks");
    EXPECT_EQ(textOf(*thanks, "storeItem$getLocName"), "Pouch of stargems");
    tap(*thanks, StargemThanksDialog::kDoneButton);
    frames();
    EXPECT_TRUE(thanks->isClosed());

    const auto vip = HudCreationManager::promotionDialogVIP();
    frames();
    savePicture("promotion-vip");
    // The button that leads to the store must also close the dialog itself.
    tap(*vip, PromotionVIPDialog::kStoreButtonSymbol);
    frames();
    takeProblems();
    EXPECT_TRUE(vip->isClosed());
}

}  // namespace
}  // namespace driftkin
