// What the packed content must hold for the store, the loot and the talismans to work.

#include <set>

#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreTabVO.h"
#include "managers/talismans/TalismanManager.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

class StoreContent : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MonsterRarityManager::init();
        ElementManager::init();
        MonsterManager::init();
        LootManager::init();
        TalismanManager::init();
    }

    static std::vector<Ref<StoreItemVO>> items() {
        return GlobalDataManager::getList<StoreItemVO>("StoreManager.s_Items");
    }
};

TEST_F(StoreContent, EveryRarityAndElementHasABreedingEggAndAStoreEgg) {
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        for (const int element : ElementManager::getAllIds()) {
            int breeding = 0;
            int sold = 0;
            for (const Ref<LootTag>& egg : LootManager::getAllInventoryItems(LootManager::INVEN_TYPE_EGG)) {
                if (egg->eggRarityTypeId != rarity || egg->eggElementId != element) continue;
                ++(egg->eggBreeding ? breeding : sold);
            }
            EXPECT_EQ(breeding, 1) << "rarity " << rarity << ", element " << element;
            EXPECT_GE(sold, 1) << "rarity " << rarity << ", element " << element;
        }
    }
}

TEST_F(StoreContent, EveryRarityAndElementHasABreedableSpecies) {
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        for (const int element : ElementManager::getAllIds()) {
            const auto species = MonsterManager::getMonstersWithRarityAndElement(rarity, element);
            EXPECT_TRUE(std::ranges::any_of(
                species, [](const Ref<MonsterTag>& tag) { return MonsterManager::isBreedable(*tag); }))
                << "rarity " << rarity << ", element " << element;
        }
    }
}

TEST_F(StoreContent, BreedingFindsTheBreedingEggOfEverySpecies) {
    for (const Ref<MonsterTag>& species : MonsterManager::tagsArray) {
        for (int draw = 0; draw < 5; ++draw) {
            const Ref<LootTag> egg = LootManager::getBreedEggByMonsterId(species->id);
            ASSERT_TRUE(egg) << "species " << species->id;
            EXPECT_TRUE(egg->eggBreeding) << "species " << species->id;
            EXPECT_EQ(std::tuple(egg->eggRarityTypeId, egg->eggElementId),
                      std::tuple(species->rarityId, species->elementId));
        }
    }
}

TEST_F(StoreContent, PricesAreSoundAndSaleableItemsAreNotSoldOut) {
    for (const Ref<StoreItemVO>& item : items()) {
        const auto& costs = item->m_Costs;
        const bool stargems =
            std::ranges::any_of(costs, [](const auto& c) { return c->m_Type == CostVO::kCostTypeCurrency2; });
        EXPECT_FALSE(stargems && costs.size() > 1) << "item " << item->id << " mixes stargems with another cost";
        EXPECT_NE(item->m_Limit, 0) << "item " << item->id << " would be sold out";
        for (const Ref<CostVO>& cost : costs) {
            if (cost->m_Type != CostVO::kCostTypeIap) continue;
            const auto products = GlobalDataManager::getList<StoreIapDozad>("StoreManager.s_IapDozads");
            EXPECT_TRUE(std::ranges::any_of(products, [&](const auto& p) { return p->m_Id == cost->itemID; }))
                << "item " << item->id << " names no product";
        }
    }
}

TEST_F(StoreContent, TheTabsPricesAndPacksHoldWhatTheStoreWindowNeeds) {
    const auto tabs = GlobalDataManager::getList<StoreTabVO>("StoreManager.s_Tabs");
    std::set<std::string> links;
    std::set<int> tabIds;
    for (const Ref<StoreTabVO>& tab : tabs) {
        links.insert(tab->m_UiLink);
        tabIds.insert(tab->id);
        if (tab->m_UiLink != "eggs") continue;
        const auto subTabs = std::ranges::count_if(
            tab->m_Items, [](const auto& entry) { return entry->m_Type == StoreTabItemVO::kTypeStoreTab; });
        EXPECT_EQ(static_cast<std::size_t>(subTabs), MonsterRarityManager::getAllIds().size()) << "a page per rarity";
    }
    for (const char* link : {"buildings", "eggs", "challenge store"}) EXPECT_TRUE(links.contains(link)) << link;

    std::set<std::string> packs;
    for (const Ref<StoreItemVO>& item : items()) {
        // A tab is searched for an item by id, so the two kinds of id must not meet.
        EXPECT_FALSE(tabIds.contains(item->id)) << "item " << item->id << " shares its id with a tab";
        // A price of 1 or less disables the item's button.
        for (const Ref<CostVO>& cost : item->m_Costs) {
            if (cost->m_Type != CostVO::kCostTypeIap) EXPECT_GT(cost->value, 1) << "item " << item->id;
        }
        for (const Ref<RewardTag>& reward : item->m_Rewards) {
            if (reward->m_Type == RewardTag::kRewardTypeGameVar || reward->m_Type == RewardTag::kRewardTypeFill) {
                packs.insert(reward->m_GameVar);
            }
        }
    }
    for (const char* var : {"currency2", "currency", "dust", "fuel"}) EXPECT_TRUE(packs.contains(var)) << var;
}

TEST_F(StoreContent, ARecipeCostsDustFirst) {
    ASSERT_FALSE(TalismanManager::getAllRecipes().empty());
    for (const Ref<TalismanRecipeTag>& recipe : TalismanManager::getAllRecipes()) {
        ASSERT_FALSE(recipe->m_Costs.empty());
        EXPECT_EQ(recipe->m_Costs.front()->m_Type, CostVO::kCostTypeDust) << "recipe " << recipe->id;
    }
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        EXPECT_TRUE(LootManager::getRecipeLootByRarity(rarity)) << "rarity " << rarity;
        EXPECT_TRUE(LootManager::getTalismanLootByRarity(rarity)) << "rarity " << rarity;
    }
}

}  // namespace
}  // namespace driftkin
