// A purchase with real money through the client, the test store and a real server, cut short at each of its steps.

#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/hud/dialog/CourtesyLoadingDialog.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/Files.h"
#include "platform/services/Billing.h"
#include "platform/services/NativeAlert.h"
#include "server/core/Database.h"
#include "support/game/ContentFolder.h"
#include "support/game/OnlineTest.h"
#include "wire/AssetStash.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

// As the packed content has them, which is what the server checks the receipts against.
constexpr int kStargemPouch = 101;
constexpr int kPouchProduct = 1;
constexpr int kPouchStargems = 100;
constexpr char kPlatformProductId[] = "stargems_pouchdev";
constexpr int kNewerItem = 102;

class PurchaseChain : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The store's waiting and thank-you dialogs are drawn from the packed interface symbols, on a stage.
        make<display::SymbolLibrary>(Files::read((test::packedContentFolder() / AssetStash::kUiSymbolsFile).string()))
            ->install();
        Globals::nativeStage = make<display::Stage>(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        const auto product = make<StoreIapDozad>();
        product->m_Id = kPouchProduct;
        product->m_ProductId = "stargems_pouch";
        product->m_UsdPriceString = "4.99";
        const auto item = make<StoreItemVO>();
        item->id = kStargemPouch;
        item->m_Costs = {make<CostVO>(CostVO::kCostTypeIap, 0, kPouchProduct)};
        const auto stargems = make<RewardTag>();
        stargems->m_Type = RewardTag::kRewardTypeGameVar;
        stargems->m_GameVar = "currency2";
        stargems->m_Value = kPouchStargems;
        item->m_Rewards = {stargems};
        GlobalDataManager::setGlobalData({});
        GlobalDataManager::setList<StoreIapDozad>("StoreManager.s_IapDozads", {product});
        GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items", {item});

        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        LootManager::init();
        LootManager::registerUnclaimedRewardHandler(RewardTag::kRewardTypeGameVar, [this](UnclaimedRewardVO& offer) {
            granted += offer.m_RewardTag->m_Value;
            return true;
        });
        Billing::setCatalogue({{kPlatformProductId, "Pouch of Stargems", "", "$4.99"}});
        startGame();
    }

    /// What a start of the game does for the store: the catalogue, then the purchases left over from before.
    void startGame() {
        StoreManager::init();
        runUntil(&StoreManager::inited);
        StoreManager::onGameLoadComplete();
        Player::player->getPurchases();
        settle();
    }

    /// A payment that the game never heard of, as when it stopped while the platform's screen was up.
    static void payOnThePlatformOnly() {
        const auto billing = make<Billing>();
        billing->purchase(kPlatformProductId);
        runUntil([] { return NativeAlert::current() != nullptr; });
        NativeAlert::current()->press(Billing::kButtonBuy);
        frame();
    }

    int unconfirmedOnServer() {
        int unconfirmed = -1;
        onServer([&unconfirmed](server::Context& context) {
            unconfirmed = context.db.value("SELECT COUNT(*) FROM purchases WHERE applied = 0").asInt();
        });
        return unconfirmed;
    }

    void markUnconfirmed() {
        onServer([](server::Context& context) { context.db.run("UPDATE purchases SET applied = 0"); });
    }

    int granted = 0;
};

TEST_F(PurchaseChain, AnUninterruptedPurchaseIsGrantedOnce) {
    std::vector<int> codes;
    StoreManager::startPurchaseAsync(
        *StoreManager::getItemById(kStargemPouch),
        [&codes](StoreItemVO&, StoreManager::StartPurchaseResult code) { codes.push_back(code); });
    settle();
    ASSERT_TRUE(NativeAlert::current());
    NativeAlert::current()->press(Billing::kButtonBuy);
    settle();
    EXPECT_THAT(codes, testing::ElementsAre(StoreManager::kStartPurchaseResultSuccess));
    EXPECT_EQ(granted, kPouchStargems);
    EXPECT_FALSE(Player::player->hasPurchaseOrders());

    startGame();
    EXPECT_EQ(granted, kPouchStargems);
}

TEST_F(PurchaseChain, APaymentThatNeverReachedTheServerIsGrantedAtTheNextStart) {
    payOnThePlatformOnly();
    EXPECT_EQ(granted, 0);
    startGame();
    EXPECT_EQ(granted, kPouchStargems);
    // The receipt has been consumed, so a further start finds nothing.
    startGame();
    EXPECT_EQ(granted, kPouchStargems);
}

// A reload loads the player's data again without starting the store afresh; a payment left unfinished meanwhile, such
// as one whose receipt the reload dropped on its way, is finished then, and the product can be bought again.
TEST_F(PurchaseChain, APaymentLeftUnfinishedIsGrantedAtTheNextLoadOfThePlayersData) {
    payOnThePlatformOnly();
    StoreManager::onGameLoadComplete();
    settle();
    EXPECT_EQ(granted, kPouchStargems);

    StoreManager::startPurchaseAsync(*StoreManager::getItemById(kStargemPouch), nullptr);
    settle();
    ASSERT_TRUE(NativeAlert::current()) << "the platform sells the product again";
    NativeAlert::current()->press(Billing::kButtonBuy);
    settle();
    EXPECT_EQ(granted, 2 * kPouchStargems);
    StoreManager::onGameLoadComplete();
    settle();
    EXPECT_EQ(granted, 2 * kPouchStargems);
}

TEST_F(PurchaseChain, AGrantWhoseConfirmationWasLostIsNotRepeated) {
    payOnThePlatformOnly();
    startGame();
    markUnconfirmed();
    Player::player->getPurchases();
    settle();
    // Confirmed once more, though not granted again, so that the server stops offering it.
    int unconfirmed = -1;
    onServer([&unconfirmed](server::Context& context) {
        unconfirmed = context.db.value("SELECT COUNT(*) FROM purchases WHERE applied = 0").asInt();
    });
    EXPECT_EQ(unconfirmed, 0);
    startGame();
    EXPECT_EQ(granted, kPouchStargems);
}

TEST_F(PurchaseChain, APaidPurchaseOfAnItemThatTheClientDoesNotKnowWaitsForAClientThatDoes) {
    // A receipt that the server has accepted for an item that only a newer client sells.
    onServer([](server::Context& context) {
        context.db.run(
            "INSERT INTO purchases (order_id, player_id, item_id, product_id, price, locale, bought_at, "
            "applied) VALUES ('GPA.NEWER', ?, ?, 'stargems_pouch', '4.99', 'USD', 0, 0)",
            Globals::playerID, kNewerItem);
    });
    Player::player->getPurchases();
    settle();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(unconfirmedOnServer(), 1);
    EXPECT_TRUE(Player::player->m_PlayerSaveData->m_IapSaveData->m_FinalizedTransactions.values().empty());

    auto catalogue = GlobalDataManager::getList<StoreItemVO>("StoreManager.s_Items");
    const auto newer = make<StoreItemVO>(*catalogue.front());
    newer->id = kNewerItem;
    catalogue.push_back(newer);
    GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items", catalogue);
    startGame();
    EXPECT_EQ(granted, kPouchStargems);
    EXPECT_EQ(unconfirmedOnServer(), 0);
}

TEST_F(PurchaseChain, APaymentThatNoKnownItemSellsWaitsOnThePlatformForACatalogueThatDoes) {
    const auto items = GlobalDataManager::getList<StoreItemVO>("StoreManager.s_Items");
    payOnThePlatformOnly();
    GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items", {});
    startGame();
    EXPECT_EQ(granted, 0);
    GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items", items);
    startGame();
    EXPECT_EQ(granted, kPouchStargems);
}

TEST_F(PurchaseChain, APaymentThatCannotBeFinalizedIsNotReportedDoneAndWaitsOnThePlatform) {
    // The last of the item's prices in money names a product that the platform did not describe.
    const auto item = GlobalDataManager::getList<StoreItemVO>("StoreManager.s_Items").front();
    item->m_Costs.push_back(make<CostVO>(CostVO::kCostTypeIap, 0, kPouchProduct + 1));
    startGame();
    std::vector<int> codes;
    StoreManager::startPurchaseAsync(
        *StoreManager::getItemById(kStargemPouch),
        [&codes](StoreItemVO&, StoreManager::StartPurchaseResult code) { codes.push_back(code); });
    settle();
    ASSERT_TRUE(NativeAlert::current());
    NativeAlert::current()->press(Billing::kButtonBuy);
    settle();
    EXPECT_TRUE(codes.empty()) << "no success is reported for a purchase that did not reach the server";
    EXPECT_EQ(granted, 0);

    const auto billing = make<Billing>();
    auto owned = std::make_shared<std::size_t>(0);
    billing->inventoryLoaded.add([owned](const std::vector<BillingPurchase>& purchases) { *owned = purchases.size(); });
    billing->loadInventory({kPlatformProductId});
    settle();
    EXPECT_EQ(*owned, 1U) << "the payment is kept for a later start";
}

TEST_F(PurchaseChain, AReceiptSentTwiceIsGrantedOnce) {
    payOnThePlatformOnly();
    // Sent at a start whose answer was lost: the purchase stays on the platform and goes again at the next start.
    StoreManager::init();
    runUntil(&StoreManager::inited);
    StoreManager::onGameLoadComplete();
    runFor(100);
    startGame();
    EXPECT_EQ(granted, kPouchStargems);
}

// An answer to the written order that names no product to buy ends the purchase as a failed one: the waiting notice,
// which the back key does not close, goes, and the order leaves the save.
TEST_F(PurchaseChain, AnOrderAnsweredWithoutAProductEndsAsAFailedPurchase) {
    const ValueMap header{{protocol::kItemServiceName, "reticulateSplines"}};
    const std::pair<const char*, Value> answers[] = {
        {"refused", listOf(ValueMap(header).set(protocol::kItemError, "refused"))},
        {"naming no product", listOf(header, "")},
    };
    // Without a server the order's own answer never comes.
    stopServer();
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        std::vector<int> codes;
        StoreManager::startPurchaseAsync(
            *StoreManager::getItemById(kStargemPouch),
            [&codes](StoreItemVO&, StoreManager::StartPurchaseResult code) { codes.push_back(code); });
        const Ref<Dialog> notice = DialogManager::getDialogByType<CourtesyLoadingDialog>();
        ASSERT_TRUE(notice && !notice->isClosed());
        ASSERT_TRUE(Player::player->hasPurchaseOrders());

        StoreManager::onPurchaseOrderWritten(answer);
        EXPECT_TRUE(notice->isClosed());
        EXPECT_THAT(codes, testing::ElementsAre(StoreManager::kStartPurchaseResultIapFailure));
        EXPECT_FALSE(Player::player->hasPurchaseOrders());
        EXPECT_FALSE(NativeAlert::current()) << "the platform is not asked to charge anything";
        EXPECT_EQ(granted, 0);
    }
}

}  // namespace
}  // namespace driftkin
