// Prices, the catalogue's unlock states and purchases with game currencies, on the packed content.

#include "engine/events/CustomEvent.h"
#include "engine/tags/RewardTag.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"
#include "platform/core/RunLoop.h"
#include "platform/services/Billing.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using Store = test::RulesTest;
using Costs = std::vector<Ref<CostVO>>;

// These ids belong to the packed content the tests run on. Many lookups below are dereferenced
// without a check, so an item or tab that gets another number in the content needs the same change
// here.
constexpr int kEggsTab = 2;
constexpr int kCurrencyTab = 3;
constexpr int kCommonFlameEgg = 300;
constexpr int kEliteFlameEgg = 330;
constexpr int kStargemPouch = 101;

// The amount is a double so that a real-money price such as 4.99 can be built the same way as a
// whole number of lunar or stargems.
Ref<CostVO> cost(int type, double amount) {
    return make<CostVO>(type, amount);
}

/// Billing answers between frames; the catalogue is final once it has.
void finishStoreStart() {
    // The loop is bounded, so billing that does not answer within 100 turns ends in the failed
    // assertion below instead of hanging the test run.
    for (int turns = 0; !StoreManager::inited() && turns < 100; ++turns) RunLoop::turn();
    ASSERT_TRUE(StoreManager::inited());
}

// A price is a list of parts, and holding one part says nothing about the others. The wallet is
// set to exactly 100 lunar and 49 stargems so that the table can test both sides of each boundary.
TEST_F(Store, EveryPartOfAPriceMustBeHeld) {
    player().setCurrency(100);
    player().setCurrency2(49);
    struct Case {
        Costs costs;
        bool affordable;
    };
    // In the refused rows with two parts, the part that falls short comes second: 100 lunar is
    // covered but 500 stargems are not, and 5 stargems are covered but 101 lunar are not. A check
    // that stopped at the first part would accept both. A real-money price passes because the
    // wallet plays no part in it, and an empty price passes because nothing is missing.
    const std::vector<Case> cases{
        {{cost(CostVO::kCostTypeCurrency2, 50)}, false},
        {{cost(CostVO::kCostTypeCurrency2, 49)}, true},
        {{cost(CostVO::kCostTypeCurrency, 100), cost(CostVO::kCostTypeCurrency2, 500)}, false},
        {{cost(CostVO::kCostTypeCurrency, 100), cost(CostVO::kCostTypeCurrency2, 49)}, true},
        {{cost(CostVO::kCostTypeCurrency2, 5), cost(CostVO::kCostTypeCurrency, 101)}, false},
        {{cost(CostVO::kCostTypeCurrency2, 5), cost(CostVO::kCostTypeCurrency, 100)}, true},
        {{cost(CostVO::kCostTypeIap, 4.99)}, true},
        {{cost(CostVO::kCostTypeWood, 1)}, false},
        {{}, true},
    };
    for (const Case& item : cases) EXPECT_EQ(StoreManager::hasCosts(item.costs), item.affordable);

    // Both parts equal the balance, so paying must bring each to zero: 100 - 100 and 49 - 49. One
    // part skipped or taken twice would show in one of the two balances.
    const Costs mixed{cost(CostVO::kCostTypeCurrency, 100), cost(CostVO::kCostTypeCurrency2, 49)};
    StoreManager::payCosts(mixed, "store purchase");
    EXPECT_EQ(player().currency(), 0);
    EXPECT_EQ(player().getCurrency2(), 0);
    // The amount is read from the price and not from the wallet, so it is still 100 after the
    // payment. A type that the price does not contain gives 0, which lets callers ask without
    // looking for the part first.
    EXPECT_EQ(StoreManager::getCostByType(mixed, CostVO::kCostTypeCurrency), 100);
    EXPECT_EQ(StoreManager::getCostByType(mixed, CostVO::kCostTypeDust), 0);
}

// Follows dust and stargems through payCost to show three rules: the payment needs a named source,
// dust earns experience, and stargems do not.
TEST_F(Store, PaymentNeedsASourceAndAwardsExperienceByType) {
    // Without a forge of their own, players hold what the forge's first level holds: make room for this test's dust.
    BuildingManager::getTag(BuildingManager::kBuildingTagIdCosmicForge)->upgrades.front()->m_Capacity = 20000;
    // Comes after the capacity is raised, because the 10,000 dust needs that room. The starting
    // experience is read after both balances are set, so that the difference below comes from the
    // payments alone.
    player().setDust(10000);
    player().setCurrency2(100);
    const int xp = player().getXp();
    StoreManager::payCost(*cost(CostVO::kCostTypeDust, 1), "test");
    StoreManager::payCost(*cost(CostVO::kCostTypeDust, 5000), "test");
    // The award does not grow with the amount: 1 dust and 5,000 dust together bring 2 * 19 = 38.
    // The balance does follow the amounts, 10,000 - 1 - 5,000 = 4,999.
    EXPECT_EQ(player().getXp() - xp, 2 * 19);
    EXPECT_EQ(player().getDust(), 4999);

    // With an empty source the payment does not happen: the 100 dust stays in the wallet and the
    // balance is still 4,999. A caller that forgets the source therefore gives its goods away for
    // nothing.
    StoreManager::payCost(*cost(CostVO::kCostTypeDust, 100), "");
    EXPECT_EQ(player().getDust(), 4999);

    // The level is set before the experience is noted, so anything that setting a level does to
    // the experience stays out of the comparison.
    player().setLevel(4);
    const int before = player().getXp();
    StoreManager::payCost(*cost(CostVO::kCostTypeCurrency2, 10), "test");
    EXPECT_EQ(player().getXp(), before);
    EXPECT_EQ(player().getCurrency2(), 90);
}

TEST_F(Store, SkippingTimeCostsAtLeastOneStargem) {
    // With base and exponent both set to 1, the price is simply the number of minutes, so the
    // expected values do not depend on the tuning in the packed content.
    test::setTuning("speedUpCostStarGemBase", {{1}});
    test::setTuning("speedUpCostStarGemExponent", {{1}});
    // No time left, and a time already past, still cost one stargem. The floor matters for -600 as
    // well, which would otherwise come out as a negative price.
    EXPECT_EQ(StoreManager::timeToCost(0)->value, 1);
    EXPECT_EQ(StoreManager::timeToCost(-600)->value, 1);
    EXPECT_EQ(StoreManager::timeToCost(150)->value, 3);  // 2.5 minutes round up
    EXPECT_EQ(StoreManager::timeToCost(600)->m_Type, CostVO::kCostTypeCurrency2);
}

TEST_F(Store, NewItemsAreCountedOnlyOnTheMainPagesThemselves) {
    // Billing is switched off before init, so that the store starts without it. The other tests
    // merely wait for a start that is already under way, with billing as they find it.
    Billing::setSupported(false);
    StoreManager::init();
    finishStoreStart();
    StoreManager::updateStoreItems(player());

    // Without billing, what costs real money is not offered.
    EXPECT_EQ(StoreManager::getStatus(kStargemPouch), StoreManager::kStatusNotLive);
    EXPECT_EQ(StoreManager::getStatus(kCommonFlameEgg), StoreManager::kStatusUnlockedButUnseen);
    // The egg pages are sub-tabs, and the challenge store is not the main store.
    const int unseen = StoreManager::getMainStoreItemsUnlockedAndUnseenCount();
    // Nine of the buildings and decorations (five more wait for a later level), three fills and three gift upgrades.
    EXPECT_EQ(unseen, 9 + 3 + 3);
    // The eggs tab counts its sub-tabs' items, six rarities of six eggs each, which makes 36. None
    // of these are in the 15 counted for the main pages above.
    EXPECT_EQ(StoreManager::getStoreTabByID(kEggsTab)->getUnlockedAndUnseenItemCount(), 36);

    // Marking an item as seen moves it from new to unlocked. Marking it a second time must change
    // nothing, since the same item can be shown again and again.
    StoreManager::setSeenStoreItem(kCommonFlameEgg);
    EXPECT_TRUE(StoreManager::isUnlocked(kCommonFlameEgg));
    StoreManager::setSeenStoreItem(kCommonFlameEgg);
    EXPECT_TRUE(StoreManager::isUnlocked(kCommonFlameEgg));
    // Resetting a rarity makes its eggs new again, even those the player has already seen.
    StoreManager::resetEggsOfRarity(1);
    EXPECT_TRUE(StoreManager::isUnlockedAndUnseen(kCommonFlameEgg));
    // The billing setting is static and outlives this test, so it is put back for the tests that
    // run after it in the same process.
    Billing::setSupported(true);
}

TEST_F(Store, TheCommoditiesAndEggsAreFoundOnTheirPages) {
    finishStoreStart();
    EXPECT_EQ(StoreManager::getBuyLunarItem()->id, 110);
    EXPECT_EQ(StoreManager::getBuyFuelRefillItem()->id, 111);
    EXPECT_EQ(StoreManager::getBuyDustItem()->id, 112);
    EXPECT_EQ(StoreManager::getBuyStarGemsItem()->id, kStargemPouch);
    // Rarity and element must both match: 4 and 441 lead to the elite flame egg. An element
    // without an egg gives a null reference and not some other egg of the same rarity, so callers
    // have to check the result.
    const Ref<StoreItemVO> egg = StoreManager::getStoreEggFromRarityAndElement(4, 441);
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->id, kEliteFlameEgg);
    EXPECT_FALSE(StoreManager::getStoreEggFromRarityAndElement(4, 12345));
    // The cost comes back as text ready for display. The same 40 stargems are what the purchase
    // test below takes.
    EXPECT_EQ(StoreManager::getItemById(kEliteFlameEgg)->getStoreItemCost(), "40");
    EXPECT_TRUE(StoreManager::getStoreTabByID(kCurrencyTab)->hasShownItems());
}

// The item has no fixed price. getCosts works it out from the player's balance on each call, so
// the same item answers differently as soon as the lunar changes.
TEST_F(Store, AFillItemIsPricedByWhatIsMissing) {
    finishStoreStart();
    const StoreItemVO& fill = *StoreManager::getItemById(110);
    player().setCurrency(player().getMaxCurrency());
    // Even with nothing to fill, the list holds one stargem part, so code that reads the first
    // part finds one.
    const Costs atCap = fill.getCosts();
    ASSERT_EQ(atCap.size(), 1U);
    EXPECT_EQ(atCap.front()->m_Type, CostVO::kCostTypeCurrency2);
    player().setCurrency(0);
    // Compares the two prices instead of naming amounts, so a change of the packed tuning does not
    // break the test as long as an empty wallet costs more to fill than a full one.
    EXPECT_GT(fill.getCosts().front()->value, atCap.front()->value);
    EXPECT_EQ(fill.getStoreItemCostType(), CostVO::kCostTypeCurrency2);
}

TEST_F(Store, BuyingWithStargemsGrantsAtOnceOrReportsTheShortfall) {
    finishStoreStart();
    StoreItemVO& egg = *StoreManager::getItemById(kEliteFlameEgg);
    std::vector<int> codes;
    // Collects the results in the order they arrive, so the final check covers both purchases and
    // also shows that each one reported exactly once.
    const auto onComplete = [&codes](StoreItemVO&, StoreManager::StartPurchaseResult code) { codes.push_back(code); };

    // One stargem below the price of 40. The purchase is refused through the callback and the 39
    // stay where they are.
    player().setCurrency2(39);
    StoreManager::startPurchaseAsync(egg, onComplete);
    EXPECT_EQ(player().getCurrency2(), 39);

    player().setCurrency2(45);
    StoreManager::startPurchaseAsync(egg, onComplete);
    // 45 - 40 = 5. No turn of the run loop lies between the call and this check, so a stargem
    // purchase must be finished when startPurchaseAsync returns, despite its name.
    EXPECT_EQ(player().getCurrency2(), 5);
    EXPECT_THAT(codes, testing::ElementsAre(StoreManager::kStartPurchaseResultInsufficientFunds,
                                            StoreManager::kStartPurchaseResultSuccess));
}

// The lunar part stands first and can be paid in full, while the stargem part is one short. If the
// parts were taken one after another without checking them all first, the player would lose 100
// lunar and get nothing.
TEST_F(Store, AMixedPriceWithTooFewStargemsIsRefusedBeforeAnythingIsTaken) {
    const auto item = make<StoreItemVO>();
    item->id = 9002;
    item->m_Costs = {cost(CostVO::kCostTypeCurrency, 100), cost(CostVO::kCostTypeCurrency2, 50)};
    const auto fill = make<RewardTag>();
    // The reward pays back 10 lunar, a sum different from the price, so the final balance tells
    // the payment and the grant apart.
    fill->m_Type = RewardTag::kRewardTypeGameVar;
    fill->m_GameVar = "currency";
    fill->m_Value = 10;
    item->m_Rewards = {fill};
    player().setCurrency(100);
    player().setCurrency2(49);

    std::vector<StoreManager::StartPurchaseResult> codes;
    const auto onComplete = [&codes](StoreItemVO&, StoreManager::StartPurchaseResult code) { codes.push_back(code); };
    StoreManager::startPurchaseAsync(*item, onComplete);
    EXPECT_EQ(std::pair(player().currency(), player().getCurrency2()), std::pair(100, 49)) << "nothing is taken";

    player().setCurrency2(50);
    StoreManager::startPurchaseAsync(*item, onComplete);
    // The price takes all 100 lunar and 50 stargems, then the reward adds 10 lunar, which leaves
    // 10 and 0.
    EXPECT_EQ(std::pair(player().currency(), player().getCurrency2()), std::pair(10, 0));
    EXPECT_THAT(codes, testing::ElementsAre(StoreManager::kStartPurchaseResultInsufficientFunds,
                                            StoreManager::kStartPurchaseResultSuccess));
}

TEST_F(Store, AnExpansionBeyondTheSavesRoomIsRefusedBeforePaying) {
    const auto item = make<StoreItemVO>();
    item->id = 9001;
    item->m_Costs = {cost(CostVO::kCostTypeCurrency, 100)};
    const auto expansion = make<RewardTag>();
    expansion->m_Type = RewardTag::kRewardTypeExpansion;
    // The reward carries the id of its own store item, since the save records the expansions owned
    // by their store item ids.
    expansion->m_Id = item->id;
    item->m_Rewards = {expansion};
    player().setCurrency(500);

    // The save has a fixed number of places for expansions. Counting from 1 up to room - 1 leaves
    // one of them free, so the first purchase goes through and 500 - 100 = 400 remain.
    const int room = save().m_ExpansionStoreItemIds.length();
    for (int id = 1; id < room; ++id) player().setHomeworldExpansion(id);
    StoreManager::buyExpansion(*item);
    EXPECT_EQ(player().currency(), 400);

    // Makes sure that no place is left, and the assertion below confirms it before the refusal is
    // tested. The 400 lunar still cover the price of 100, so money cannot be the reason for what
    // follows.
    player().setHomeworldExpansion(room);
    ASSERT_FALSE(player().canAddHomeworldExpansion());
    StoreManager::buyExpansion(*item);
    EXPECT_EQ(player().currency(), 400);

    // The store's own purchase path, which the store button and the promotions take, refuses it the same way.
    std::vector<StoreManager::StartPurchaseResult> codes;
    StoreManager::startPurchaseAsync(
        *item, [&](StoreItemVO&, StoreManager::StartPurchaseResult code) { codes.push_back(code); });
    // The refusal comes with the insufficient-funds code although the player can pay, so a caller
    // must not conclude from this code alone that money is missing.
    EXPECT_THAT(codes, testing::ElementsAre(StoreManager::kStartPurchaseResultInsufficientFunds));
    EXPECT_EQ(player().currency(), 400);
}

TEST_F(Store, TheAdviceOnMakingRoomNamesAnExpansionOnlyAsFarAsThePlayerCanBuyIt) {
    finishStoreStart();
    // The expansions cost 2,500, 10,000, 40,000 lunar and more; a player without a ship's upgrade holds 10,000.
    ASSERT_EQ(player().getMaxCurrency(), 10'000);
    const std::string cap = "10,000";
    // One row holds the expansions owned, the lunar held, and the message expected with its
    // values. The price is kept as a number too, because the message is chosen by count.
    struct Case {
        std::vector<int> owned;
        int lunar;
        std::string key;
        ValueList values;
        int price;
    };
    // The expansions owned decide which price comes next, and the lunar decides the wording.
    // Holding the price gives the plain advice, as 2,500 does. Falling short of a price that fits
    // under the cap gives "later", as 9,999 of 10,000 does. A price above the cap, 40,000 against
    // 10,000, speaks of storage first. With all five owned, moving buildings is all that is left.
    const std::vector<Case> cases{
        // Without a homeworld on the screen, the advice cannot say where the island lies.
        {{},
         2'500,
         "store_room_advice_expansion",
         {"2,500", LocalizationManager::msg("store_room_where_unseen")},
         2'500},
        {{}, 2'499, "store_room_advice_expansion_later", {"2,500"}, 2'500},
        {{701}, 9'999, "store_room_advice_expansion_later", {"10,000"}, 10'000},
        {{701},
         10'000,
         "store_room_advice_expansion",
         {"10,000", LocalizationManager::msg("store_room_where_unseen")},
         10'000},
        {{701, 702}, 10'000, "store_room_advice_expansion_storage", {"40,000", cap}, 40'000},
        {{701, 702, 703, 704, 705}, 10'000, "store_room_advice_move", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} expansions, {} lunar", c.owned.size(), c.lunar));
        // Each row starts from a freshly loaded player. Without this, the expansions of one row
        // would still be owned in the next and shift the price it expects.
        loadPlayer();
        for (const int expansion : c.owned) player().setHomeworldExpansion(expansion);
        player().setCurrency(c.lunar);
        EXPECT_EQ(StoreManager::roomAdvice(), LocalizationManager::msgForCount(c.key, c.price, c.values));
    }
    // A save with no room for another expansion is told of moving buildings only.
    loadPlayer();
    const int room = save().m_ExpansionStoreItemIds.length();
    for (int id = 1; id <= room; ++id) player().setHomeworldExpansion(id);
    // The lunar would pay for the first expansion at 2,500, so it is the missing room in the save
    // and not the money that changes the advice.
    player().setCurrency(10'000);
    EXPECT_EQ(StoreManager::roomAdvice(), LocalizationManager::msg("store_room_advice_move"));
}

// The comparison is left at its default. The tests rely on the condition being met at the given
// level and at any higher one.
Ref<GameConditionVO> fromLevel(int level) {
    const auto condition = make<GameConditionVO>();
    condition->m_Type = EventManager::kConditionPlayerLevel;
    condition->m_Count = level;
    return condition;
}

// The price of a tier replaces the base price and is not added to it: with a base of 100 and a
// first tier of 200, the second copy costs 200.
Ref<CostVectorVO> tier(int lunar) {
    const auto costs = make<CostVectorVO>();
    costs->m_Costs = {cost(CostVO::kCostTypeCurrency, lunar)};
    return costs;
}

Ref<GameConditionVectorVO> tierFromLevel(int level) {
    const auto conditions = make<GameConditionVectorVO>();
    conditions->m_Conditions = {fromLevel(level)};
    return conditions;
}

// An empty list of conditions counts as complete, so such a discount applies to everyone.
Ref<StoreItemDiscountVO> discount(int lunar, std::vector<Ref<GameConditionVO>> conditions) {
    const auto made = make<StoreItemDiscountVO>();
    made->m_Costs = {cost(CostVO::kCostTypeCurrency, lunar)};
    made->m_Conditions = std::move(conditions);
    return made;
}

TEST_F(Store, FurtherCopiesOfATileClimbItsTiersAndTheLastCompleteDiscountWins) {
    finishStoreStart();
    // The level stays below that of both tiers while the prices are read, which shows that the
    // price climbs with the copies owned and not with the level.
    player().setLevel(1);
    const auto habitats = make<StoreItemVO>();
    habitats->id = 9100;
    // Borrows the rewards of the packed habitat item, so that the made-up item resolves to a real
    // tile and its count follows the habitats the player builds.
    habitats->m_Rewards = StoreManager::getItemById(24)->m_Rewards;
    habitats->m_Costs = {cost(CostVO::kCostTypeCurrency, 100)};
    habitats->m_TieredCosts = {tier(200), tier(400)};
    habitats->m_TieredConditions = {tierFromLevel(2), tierFromLevel(3)};
    ASSERT_TRUE(habitats->getItemTag());
    // The price of the next copy, by the copies owned.
    for (const auto& [owned, price] : {std::pair{0, 100}, {1, 200}, {2, 400}, {5, 400}}) {
        while (habitats->getTileCount() < owned) addBuilding(BuildingManager::kBuildingTypeHabitat);
        // The loop above can add buildings but not remove them, so the rows must be in rising
        // order of copies. This also stops the test if the player starts with more than a row asks
        // for.
        ASSERT_EQ(habitats->getTileCount(), owned);
        EXPECT_EQ(StoreManager::getCostByType(habitats->getCosts(), CostVO::kCostTypeCurrency), price) << owned;
    }
    // The unlock follows the first tier that is not yet complete, and stays at the last one.
    EXPECT_EQ(habitats->getMaximumConditions().front()->m_Count, 2);
    player().setLevel(2);
    EXPECT_EQ(habitats->getMaximumConditions().front()->m_Count, 3);
    player().setLevel(3);
    EXPECT_EQ(habitats->getMaximumConditions().front()->m_Count, 3);

    const auto bundle = make<StoreItemVO>();
    bundle->id = 9101;
    bundle->m_Rewards = StoreManager::getItemById(110)->m_Rewards;
    bundle->m_Costs = {cost(CostVO::kCostTypeCurrency, 100)};
    // The last entry needs level 99 and is passed over, so the price is 50 from the second entry.
    // Taking the first complete discount would give 80, and ignoring the conditions would give 60.
    bundle->m_DiscountedCosts = {discount(80, {}), discount(50, {}), discount(60, {fromLevel(99)})};
    EXPECT_EQ(StoreManager::getCostByType(bundle->getCosts(), CostVO::kCostTypeCurrency), 50);
    // A promotion leaves its discounts aside and asks the base price, even though two of them are
    // complete.
    bundle->m_IsPromotion = true;
    EXPECT_EQ(StoreManager::getCostByType(bundle->getCosts(), CostVO::kCostTypeCurrency), 100) << "a promotion";
}

TEST_F(Store, OnlyATileWithAMaximumShowsItsCountOwned) {
    finishStoreStart();
    constexpr int kPine = 401;
    const auto pine = StoreManager::getItemById(kPine);
    ASSERT_TRUE(pine && pine->getItemTag());
    ASSERT_EQ(pine->m_Limit, -1);
    EXPECT_EQ(pine->amountAvailable(), "") << "no limit and no unlock ladder";

    const auto single = make<StoreItemVO>();
    single->id = 9102;
    single->m_Rewards = pine->m_Rewards;
    single->m_Limit = 1;
    EXPECT_EQ(single->amountAvailable(), "0/1");

    // The habitat: three on offer without an unlock ladder, so owning one is not being at the maximum.
    const auto habitat = StoreManager::getItemById(24);
    ASSERT_TRUE(habitat && habitat->getItemTag());
    ASSERT_TRUE(habitat->m_Conditions.empty() && habitat->m_TieredConditions.empty());
    ASSERT_EQ(habitat->m_Limit, 3);
    // The count is read from the player and not assumed, so the test holds whatever the loaded
    // player has already built.
    const int owned = habitat->getTileCount();
    EXPECT_EQ(habitat->amountAvailable(), std::to_string(owned) + "/3");

    // The golden tree: ten on offer once the player reaches its level, not one.
    constexpr int kGoldenTree = 403;
    const auto golden = StoreManager::getItemById(kGoldenTree);
    ASSERT_TRUE(golden && golden->getItemTag());
    ASSERT_TRUE(!golden->m_Conditions.empty() && golden->m_TieredConditions.empty());
    ASSERT_EQ(golden->m_Limit, 10);
    player().setLevel(1);
    EXPECT_EQ(golden->amountAvailable(), "") << "locked";
    player().setLevel(20);
    EXPECT_EQ(golden->amountAvailable(), std::to_string(golden->getTileCount()) + "/10");

    const auto laddered = make<StoreItemVO>();
    laddered->id = 9103;
    laddered->m_Rewards = pine->m_Rewards;
    laddered->m_Limit = -1;
    // At level 1 the first of the two tiers is complete and the second is not, and the maximum
    // shown is 1.
    laddered->m_TieredConditions = {tierFromLevel(1), tierFromLevel(99)};
    player().setLevel(1);
    EXPECT_EQ(laddered->amountAvailable(), "0/1") << "an unlimited tile still climbs its ladder";
}

TEST_F(Store, AnItemIsLockedUntilItsConditionsCompleteThenNewUntilSeen) {
    finishStoreStart();
    constexpr int kGiftUpgrade = 130;
    player().setLevel(1);
    // Changes the catalogue's own item in place. The status worked out earlier does not know of
    // the new condition, so onGameLoadComplete has to run afterwards.
    StoreManager::getItemById(kGiftUpgrade)->m_Conditions = {fromLevel(3)};
    StoreManager::onGameLoadComplete();
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusLocked);
    EXPECT_EQ(StoreManager::getStatus(kCommonFlameEgg), StoreManager::kStatusUnlockedButUnseen) << "no conditions";
    StoreManager::setSeenStoreItem(kGiftUpgrade);
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusLocked) << "a locked item is not seen";

    // The listener must be in place before the level-up, or the change it is meant to record would
    // already have passed.
    const auto changes = listenTo(Player::kEventStoreItemStatusChange);
    player().setLevel(3);
    // The level is set first and the event sent second, so whoever hears the event already finds
    // the player at level 3.
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 3, .level = 3}));
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlockedButUnseen);
    EXPECT_THAT(changes->ids(), testing::Contains(kGiftUpgrade));
    StoreManager::setSeenStoreItem(kGiftUpgrade);
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlocked);
    // Working out the status again must not turn a seen item back into a new one, or its badge
    // would return with each update.
    StoreManager::updateStoreItemStatus(kGiftUpgrade);
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlocked);
}

// A change of the save brought the level that unlocks an item, and was taken back with it (a raid's results that the
// server refused): the item is locked again, in the store as in the save, and unlocks when the level is reached.
TEST_F(Store, AnItemThatATakenBackLevelUnlockedIsLockedUntilTheLevelComesAgain) {
    finishStoreStart();
    constexpr int kGiftUpgrade = 130;
    Globals::playerID = player().playerID;
    player().setLevel(2);
    StoreManager::getItemById(kGiftUpgrade)->m_Conditions = {fromLevel(3)};
    StoreManager::onGameLoadComplete();
    ASSERT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusLocked);
    // noteChanges runs the function and keeps what it changed in the save, so that takeBack can
    // undo exactly that, here the level and the unlock it brought.
    const SaveDataManager::NotedChanges noted = SaveDataManager::noteChanges([] {
        player().setLevel(3);
        player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 3, .level = 3}));
    });
    ASSERT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlockedButUnseen);
    SaveDataManager::takeBack(noted);
    // takeBack restores the save alone. The catalogue keeps a status of its own on each item, so
    // this call has to follow, and both places are checked below.
    StoreManager::followSavedStatuses();
    ASSERT_EQ(player().level(), 2);
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusLocked);
    EXPECT_EQ(StoreManager::getItemById(kGiftUpgrade)->m_ProgressStatus, StoreManager::kStatusLocked)
        << "as the store shows it";

    // The level is reached a second time to show that the lock still works, and that the item was
    // not just given the old status once.
    player().setLevel(3);
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 3, .level = 3}));
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlockedButUnseen) << "unlocked again";
}

// As the row before, with an item whose other condition the player met before the change: lunar once reached, which
// stays reached under its progress rule though the player has spent it since. Locked again with the level, the item
// waits for the level alone, not for what the player did before the change.
TEST_F(Store, AnItemLockedAgainKeepsWhatThePlayerMetBeforeTheChange) {
    finishStoreStart();
    constexpr int kGiftUpgrade = 130;
    Globals::playerID = player().playerID;
    player().setLevel(2);
    auto lunar = make<GameConditionVO>();
    lunar->m_Type = EventManager::kConditionHasLunar;
    lunar->m_Count = 500;
    lunar->m_ComparisonFunction = GameConditionVO::kCompareProgress;
    StoreManager::getItemById(kGiftUpgrade)->m_Conditions = {lunar, fromLevel(3)};
    // The balance is emptied before the conditions are set up, so that the lunar condition starts
    // out incomplete and is completed by the loop below.
    player().setCurrency(0);
    StoreManager::onGameLoadComplete();
    // 600 passes the 500 asked for and 100 falls below it again. The check runs after each amount,
    // so the condition sees the high point before the money is gone.
    for (const int held : {600, 100}) {
        player().setCurrency(held);
        EventManager::forceConditionCheck(StoreManager::getItemById(kGiftUpgrade)->m_Conditions);
    }
    ASSERT_TRUE(lunar->m_Status && lunar->m_Status->complete) << "reached once, it stays so";
    ASSERT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusLocked);
    // Must be noted before the change. At this point the lunar condition is complete and the level
    // condition is not, which is the state the item has to return to.
    const EventManager::ConditionStates before = StoreManager::noteConditions();
    const SaveDataManager::NotedChanges noted = SaveDataManager::noteChanges([] {
        player().setLevel(3);
        player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 3, .level = 3}));
    });
    ASSERT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlockedButUnseen);
    SaveDataManager::takeBack(noted);
    // Handing over the noted states restores each condition to where it stood, so the level counts
    // as missing again while the lunar stays reached.
    StoreManager::followSavedStatuses(before);
    ASSERT_EQ(player().level(), 2);
    ASSERT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusLocked);

    // The player holds 100 lunar, less than the 500 asked for. The item can therefore unlock here
    // only if the earlier progress was kept.
    player().setLevel(3);
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = 3, .level = 3}));
    EXPECT_EQ(StoreManager::getStatus(kGiftUpgrade), StoreManager::kStatusUnlockedButUnseen)
        << "the lunar reached before the change still counts";
}

TEST_F(Store, AStoreItemCannotBeShownAsText) {
    finishStoreStart();
    // Turning a store item into text is treated as a programming error and throws, so that it
    // cannot slip unnoticed into a message or a log.
    EXPECT_THROW(StoreManager::getItemById(kCommonFlameEgg)->toString(), std::logic_error);
}

}  // namespace
}  // namespace driftkin
