// What the store learns from the billing service: prices, and the item prices that follow them.

#include <gmock/gmock.h>

#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/store/PriceText.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/core/RunLoop.h"
#include "platform/services/Billing.h"

namespace driftkin {
namespace {

// Only the price in dollars is given, as text; an empty one stands for a product whose dollar
// price is not known. The local price is left for the billing service to supply.
Ref<StoreIapDozad> product(int id, const std::string& productId, const std::string& usd) {
    const auto made = make<StoreIapDozad>();
    made->m_Id = id;
    made->m_ProductId = productId;
    made->m_UsdPriceString = usd;
    return made;
}

// The cost starts at 0, so a price seen later must have come from billing. The same stargem reward
// is listed twice, which lets a test see that both entries are counted.
Ref<StoreItemVO> soldFor(int id, int productId) {
    const auto item = make<StoreItemVO>();
    item->id = id;
    item->m_Costs = {make<CostVO>(CostVO::kCostTypeIap, 0, productId)};
    const auto stargems = make<RewardTag>();
    stargems->m_Type = RewardTag::kRewardTypeGameVar;
    stargems->m_GameVar = "currency2";
    item->m_Rewards = {stargems, stargems};
    return item;
}

class StoreIap : public testing::Test {
protected:
    // The lists and the catalogue have to be in place before init(), which reads them. Product n
    // is sold by item 10 + n.
    void start(std::vector<BillingProduct> offered) {
        GlobalDataManager::setGlobalData({});
        GlobalDataManager::setList<StoreIapDozad>(
            "StoreManager.s_IapDozads",
            {product(1, "pouch", "4.99"), product(2, "chest", ""), product(3, "vault", "")});
        GlobalDataManager::setList<StoreItemVO>("StoreManager.s_Items",
                                                {soldFor(11, 1), soldFor(12, 2), soldFor(13, 3)});
        Billing::setCatalogue(std::move(offered));
        priceChanges = 0;
        // The listener outlives a test, so it is taken off before it is added again; otherwise one
        // event might be counted twice.
        StoreManager::removeEventListener(StoreManager::kPricesChanged, &onPricesChanged);
        StoreManager::addEventListener(StoreManager::kPricesChanged, &onPricesChanged);
        StoreManager::init();
        // The products arrive over turns of the run loop. The limit of 100 turns makes a store
        // that never becomes ready fail instead of hanging.
        for (int turns = 0; !StoreManager::inited() && turns < 100; ++turns) RunLoop::turn();
        ASSERT_TRUE(StoreManager::inited());
    }

    // Static, because the listener is passed as a plain function pointer that has no fixture
    // object; the counter is static for the same reason.
    static void onPricesChanged(Event& /*event*/) { ++priceChanges; }
    static inline int priceChanges = 0;
};

TEST_F(StoreIap, PricesAreReadFromThePlatformsTexts) {
    // The development build asks for its own products, whose ids end in "Dev", in lower case.
    start(
        {{"pouchdev", "Pouch", "", "$4.99"}, {"chestdev", "Chest", "", "\u20ac4,99"}, {"vaultdev", "", "", "CA$4.99"}});
    ASSERT_TRUE(StoreManager::getStoreIap(1));
    // The product keeps the id with its capital letter although the catalogue answered in lower
    // case, so the two are matched without regard to case.
    EXPECT_EQ(StoreManager::getStoreIap(1)->m_ProductId, "pouchDev");
    EXPECT_DOUBLE_EQ(StoreManager::getStoreIap(1)->m_Price, 4.99);
    EXPECT_EQ(StoreManager::getStoreIap(1)->m_PriceLocale, "USD");
    // A decimal comma and a sign of two characters are read as well.
    EXPECT_DOUBLE_EQ(StoreManager::getStoreIap(2)->m_Price, 4.99);
    EXPECT_EQ(StoreManager::getStoreIap(2)->m_PriceLocale, "EUR");
    EXPECT_DOUBLE_EQ(StoreManager::getStoreIap(3)->m_Price, 4.99);
    EXPECT_EQ(StoreManager::getStoreIap(3)->m_PriceLocale, "CAD");
    // The text is built anew from the amount and the currency, not copied from the platform: the
    // comma becomes a point, and Canadian dollars show a bare "$".
    EXPECT_EQ(StoreManager::getItemById(12)->getStoreItemCost(), "\u20ac 4.99");
    EXPECT_EQ(StoreManager::getItemById(13)->getStoreItemCost(), "$ 4.99");
    EXPECT_DOUBLE_EQ(StoreManager::getUsdByProductId("pouchDev"), 4.99);
    // As a purchase names it.
    EXPECT_DOUBLE_EQ(StoreManager::getUsdByProductId("pouchdev"), 4.99);
    // The chest has a price of 4.99 in euros but no dollar text, so the answer is 0 and not the
    // local price. The id without its ending is unknown and also gives 0.
    EXPECT_DOUBLE_EQ(StoreManager::getUsdByProductId("chestDev"), 0);
    EXPECT_DOUBLE_EQ(StoreManager::getUsdByProductId("pouch"), 0);
    // Three prices came in, but listeners are told once.
    EXPECT_EQ(priceChanges, 1);

    const StoreItemVO& pouch = *StoreManager::getItemById(11);
    EXPECT_DOUBLE_EQ(pouch.m_Costs.front()->value, 4.99);
    EXPECT_EQ(pouch.getStoreItemCost(), "$ 4.99");
    EXPECT_EQ(StoreManager::getPriceLocaleFromStoreItem(pouch), "USD");
    EXPECT_DOUBLE_EQ(StoreManager::getPriceByStoreItem(pouch), 4.99);
    EXPECT_EQ(StoreManager::getCurrency2Value(pouch), 2);
    EXPECT_TRUE(StoreManager::isIapAvailable());
}

TEST(PriceTexts, TheNumberAndTheCurrencyAreReadWhereverTheSignStands) {
    const std::tuple<const char*, double, const char*> cases[]{
        {"$4.99", 4.99, "USD"},
        {"$0.99", 0.99, "USD"},
        {"CA$4.99", 4.99, "CAD"},
        {"\u20ac4,99", 4.99, "EUR"},
        {"4,99\u00a0\u20ac", 4.99, "EUR"},
        {"\u00a34.99", 4.99, "GBP"},
        {"US$ 19.99", 19.99, "USD"},
        {"1.234,56 kr", 1234.56, "SEK"},
        {"$1,234.5", 1234.5, "USD"},
        {"\u00a51,200", 1200, "YEN"},
        {"CHF 5.00", 5, "CHF"},
        {"4.99", 4.99, "USD"},
        {"R$ 9,90", 9.9, "R$"},
        {"free", 0, "USD"},
        {"", 0, "USD"},
    };
    for (const auto& [text, amount, locale] : cases) {
        const PriceText read = readPriceText(text);
        EXPECT_DOUBLE_EQ(read.amount, amount) << text;
        EXPECT_EQ(read.locale, locale) << text;
    }
}

TEST_F(StoreIap, APlatformWithoutBillingOffersNothingForMoney) {
    // Must come before start(), whose init() asks for support. It is switched back on straight
    // after, as the setting is static and would reach other tests.
    Billing::setSupported(false);
    start({});
    Billing::setSupported(true);
    // Billing is supported again by now, so this answer shows that the store keeps what it found
    // during init().
    EXPECT_FALSE(StoreManager::isSupported());
    EXPECT_FALSE(StoreManager::getItemById(11)->m_Live);
    EXPECT_FALSE(StoreManager::getStoreIap(1));
    // start() sets the counter to 0, so this covers the present init() alone.
    EXPECT_EQ(priceChanges, 0);
}

}  // namespace
}  // namespace driftkin
