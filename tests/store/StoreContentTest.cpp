// What the packed content must hold for the store, the loot, the talismans and the booster to work.

#include <set>

#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootTableVO.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "support/game/RulesTest.h"
#include "wire/AssetStash.h"

namespace driftkin {
namespace {

// Building tag id of the ship whose upgrades set the limits in the lunar price test. That test
// asserts that the tag exists and has upgrades, so a renumbered ship fails there before anything
// is read from it.
constexpr int kSpaceShipId = 36;

// The helpers below are static, keep no state and read the loaded lists afresh on each call. Tests
// go from a store item through its rewards to tiles, buildings, loot or beasts, and compare what
// they find with the rule that the game code depends on.
class StoreContent : public test::ScreenTest {
protected:
    void SetUp() override {
        // This override replaces the base method, so without this call the base fixture would not
        // be set up at all.
        ScreenTest::SetUp();
        test::initRuleManagers();
    }

    // The list comes back by value, so a loop written directly over items() keeps it alive until
    // the loop ends.
    static std::vector<Ref<StoreItemVO>> items() {
        return GlobalDataManager::getList<StoreItemVO>("StoreManager.s_Items");
    }

    // A linear search in which the first item with the id wins. An unknown id gives null, so the
    // callers test the result before they read from it.
    static Ref<StoreItemVO> item(int id) {
        for (const Ref<StoreItemVO>& candidate : items()) {
            if (candidate->id == id) return candidate;
        }
        return nullptr;
    }

    /// The building type of the one tile that an item sells, or "" when it sells something else.
    static std::string buildingSoldBy(int itemId) {
        const Ref<StoreItemVO> sold = item(itemId);
        // A bundle gives "" even when one of its rewards is a tile, because exactly one reward is
        // required. The size is tested before front(), which must not be called on an empty
        // vector.
        if (!sold || sold->m_Rewards.size() != 1 || sold->m_Rewards.front()->m_Type != RewardTag::kRewardTypeTile) {
            return "";
        }
        // The reward's id names a tile, and the tile names the building, so two lookups are
        // needed. A miss in either gives "". A caller that has matched the result with a building
        // type therefore knows that the reward, the tile tag and the building tag all exist, and
        // may read them without testing again.
        const Ref<TileTag> tile = TileTag::getTagByID(sold->m_Rewards.front()->m_Id);
        const Ref<BuildingTagVO> building = tile ? BuildingManager::getTag(tile->buildingID) : nullptr;
        return building ? building->type : "";
    }

    /// Every price that an item can charge: its own, its tiers and its discounts.
    static std::vector<std::vector<Ref<CostVO>>> pricesOf(const StoreItemVO& sold) {
        // Each inner vector is one whole price, whose costs are paid together. The item's own
        // price comes first even if it is empty; an item with two tiers and one discount gives 1 +
        // 2 + 1 = 4 prices.
        std::vector<std::vector<Ref<CostVO>>> prices{sold.m_Costs};
        for (const Ref<CostVectorVO>& tier : sold.m_TieredCosts) prices.push_back(tier->m_Costs);
        for (const Ref<StoreItemDiscountVO>& discount : sold.m_DiscountedCosts) prices.push_back(discount->m_Costs);
        return prices;
    }
};

// Walks all pairs of rarity and element and counts the eggs of each pair by kind. One breeding egg
// and two others pass; two breeding eggs fail, as do eggs that are all for breeding.
TEST_F(StoreContent, EveryRarityAndElementHasABreedingEggAndAStoreEgg) {
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        for (const int element : ElementManager::getAllIds()) {
            int breeding = 0;
            int sold = 0;
            for (const Ref<LootTag>& egg : LootManager::getAllInventoryItems(LootManager::INVEN_TYPE_EGG)) {
                if (egg->eggRarityTypeId != rarity || egg->eggElementId != element) continue;
                // The conditional picks one of the two counters itself, not a copy of it, so the
                // increment lands in the counter that fits the egg.
                ++(egg->eggBreeding ? breeding : sold);
            }
            EXPECT_EQ(breeding, 1) << "rarity " << rarity << ", element " << element;
            EXPECT_GE(sold, 1) << "rarity " << rarity << ", element " << element;
        }
    }
}

// An egg stores just a rarity and an element, so some species that can hatch has to stand behind
// each pair. The habitat test further down depends on this too: an egg with no breedable species
// adds no beast there and would pass unnoticed.
TEST_F(StoreContent, EveryRarityAndElementHasABreedableSpecies) {
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        for (const int element : ElementManager::getAllIds()) {
            const auto species = MonsterManager::getMonstersWithRarityAndElement(rarity, element);
            // any_of is false for an empty list, so a pair without any species fails here as well
            // as a pair whose species cannot be bred.
            EXPECT_TRUE(std::ranges::any_of(
                species, [](const Ref<MonsterTag>& tag) { return MonsterManager::isBreedable(*tag); }))
                << "rarity " << rarity << ", element " << element;
        }
    }
}

TEST_F(StoreContent, BreedingFindsTheBreedingEggOfEverySpecies) {
    for (const Ref<MonsterTag>& species : MonsterManager::tagsArray) {
        // The lookup is repeated five times for each species, so that a result which varies
        // between calls has more than one chance to show a wrong egg.
        for (int draw = 0; draw < 5; ++draw) {
            const Ref<LootTag> egg = LootManager::getBreedEggByMonsterId(species->id);
            ASSERT_TRUE(egg) << "species " << species->id;
            EXPECT_TRUE(egg->eggBreeding) << "species " << species->id;
            // Both values are compared as one tuple: an egg of the right rarity but the wrong
            // element still fails.
            EXPECT_EQ(std::tuple(egg->eggRarityTypeId, egg->eggElementId),
                      std::tuple(species->rarityId, species->elementId));
        }
    }
}

// The arena arrives broken, and its Info in the store says what the repair takes; the figures are written in the
// texts, so they must follow the building's data in every language.
TEST_F(StoreContent, TheArenasInfoNamesTheRepairAsTheBuildingsDataHasIt) {
    // This is the id of a store item, not of a building. The assertion on the type it sells
    // catches the case where the number comes to stand for another item.
    constexpr int kArenaItem = 46;
    const Ref<StoreItemVO> arena = item(kArenaItem);
    ASSERT_TRUE(arena);
    ASSERT_EQ(buildingSoldBy(kArenaItem), BuildingManager::kBuildingTypeArena);
    // The item holds its text in English, as loaded; the key gives it in each language.
    constexpr char kInfo[] = "store_arena_info";
    // Ties the key to the item. If the item took its text from another key, the loop below would
    // check a text that the store does not show.
    ASSERT_EQ(arena->getDescription(), LocalizationManager::msg(kInfo));
    const Ref<TileTag> tile = TileTag::getTagByID(arena->m_Rewards.front()->m_Id);
    // The repair is the building's upgrade 0. at() throws when the building has no upgrades, where
    // [] would read past the end.
    const BuildingUpgradeVO& repair = *BuildingManager::getTag(tile->buildingID)->upgrades.at(0);
    // The figure is formatted once, outside the loop, so every translation has to write it with
    // the same digit grouping.
    const std::string lunar =
        Utils::numberWithCommas(StoreManager::getCostByType(repair.costs, CostVO::kCostTypeCurrency));
    // The spaces make the match exact: a repair of 1800 seconds gives " 30 ", which is not found
    // in "130 " or " 300". The text must therefore keep a plain space on both sides of the number.
    const std::string minutes = " " + std::to_string(toInt(repair.m_UpgradeTime->getTotalSeconds() / 60)) + " ";
    // kLanguageMax is one past the last language and is not tested itself.
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        LocalizationManager::setLanguage(language);
        SCOPED_TRACE(language);
        const std::string info = LocalizationManager::msg(kInfo);
        // A message equal to its own key counts as untranslated.
        EXPECT_NE(info, kInfo) << "a text of its own";
        EXPECT_NE(info.find(" " + lunar + " "), std::string::npos) << info;
        EXPECT_NE(info.find(minutes), std::string::npos) << info;
    }
    // The language is set through a static call and outlasts this test. The checks in the loop do
    // not stop the test when they fail, so this line is still reached and the last language of the
    // loop is not left in force.
    LocalizationManager::setLanguage();
}

TEST_F(StoreContent, EveryItemWithAnInfoButtonHasADescription) {
    // The button hides its "i" for a fill, a real-money pack and a loot item, and shows a beast's own card.
    const auto showsItsText = [](const StoreItemVO& item) {
        // An item without rewards counts as showing its text, and it has to leave here because
        // front() below needs at least one reward.
        if (item.m_Rewards.empty()) return true;
        const RewardTag& first = *item.m_Rewards.front();
        // Only these two variables make a fill in this sense. A fill of "fuel" at a price in game
        // currency still shows its text and so needs a description.
        const bool fill =
            first.m_Type == RewardTag::kRewardTypeFill && (first.m_GameVar == "currency" || first.m_GameVar == "dust");
        // The first cost alone decides whether the item is a real-money pack.
        const bool pack = !item.m_Costs.empty() && item.m_Costs.front()->m_Type == CostVO::kCostTypeIap;
        return !fill && !pack && first.m_Type != RewardTag::kRewardTypeLoot &&
               first.m_Type != RewardTag::kRewardTypeBeast;
    };
    // Counts the items that were really checked. Without it the test would pass if the filter
    // above let nothing through.
    int described = 0;
    for (const Ref<StoreItemVO>& item : items()) {
        if (!showsItsText(*item)) continue;
        EXPECT_FALSE(item->getDescription().empty()) << "item " << item->id << ", " << item->getLocName();
        ++described;
    }
    EXPECT_GE(described, 10) << "the buildings and the decorations at least";
}

TEST_F(StoreContent, ABuildingThatArrivesBrokenSaysInTheStoreWhatItsRepairCosts) {
    // An arena or a comm tower stands broken until its first upgrade, its repair; its price is part of what it costs.
    int broken = 0;
    for (const Ref<StoreItemVO>& sold : items()) {
        const std::string type = buildingSoldBy(sold->id);
        // Items that sell anything else, or nothing that is a single building, give another type
        // or "" and are skipped here.
        if (type != BuildingManager::kBuildingTypeArena && type != BuildingManager::kBuildingTypeCommTower) continue;
        ++broken;
        const Ref<TileTag> tile = TileTag::getTagByID(sold->m_Rewards.front()->m_Id);
        // Level 0 is the first upgrade, which is the repair for these buildings. The same index is
        // used in the arena's Info test above.
        const Ref<BuildingUpgradeVO> repair =
            BuildingManager::getUpgrade(BuildingManager::getTag(tile->buildingID), nullptr, 0);
        ASSERT_TRUE(repair && !repair->costs.empty()) << type;
        // Only the first cost is looked for, as a whole number with the same formatting as in the
        // arena's test. Here the description is read in the current language alone.
        const std::string price = Utils::numberWithCommas(toInt(repair->costs.front()->value));
        EXPECT_THAT(sold->getDescription(), testing::HasSubstr(price))
            << "item " << sold->id << " does not say that its repair costs " << price;
    }
    EXPECT_GT(broken, 0) << "the store sells the arena";
}

// The level-5 offer stays on offer for its hour after further level-ups, under a title that names the player's level,
// so its name names no level of its own.
TEST_F(StoreContent, TheLevelFiveOfferNamesNoLevelOfItsOwn) {
    const Ref<StoreItemVO> offer = item(PromotionManager::kLevelFivePromotionId);
    ASSERT_TRUE(offer);
    // The catalogue holds the name as loaded, in English; the key is the one that gives it.
    constexpr char kName[] = "store_level_five_bundle";
    // Proves that the key belongs to this offer before its translations are checked in the loop.
    ASSERT_EQ(LocalizationManager::msg(kName), offer->name);
    // Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative values, which the bytes of accented or Cyrillic letters have where char is signed.
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        LocalizationManager::setLanguage(language);
        SCOPED_TRACE(language);
        // The title's word for a level is the one before the level's number.
        const std::string title = LocalizationManager::msg("promotion_dialog_title");
        const auto number = title.find("%1");
        ASSERT_NE(number, std::string::npos) << title;
        // Finds the word before the placeholder. In "Your level %1" the placeholder is at 11, the
        // last character before it that is not a space is at 9, so end is 10; the space before the
        // word is at 4, so start is 5 and the word is "level".
        const auto end = title.find_last_not_of(' ', number - 1) + 1;
        // If the title begins with the word, no space is found and npos + 1 wraps round to 0,
        // which is the right start.
        const auto start = title.find_last_of(' ', end - 1) + 1;
        const std::string levelWord = lower(title.substr(start, end - start));
        const std::string name = lower(LocalizationManager::msg(kName));
        // The word is taken from the title in the same language, so a new language needs no entry
        // here for it.
        EXPECT_EQ(name.find(levelWord), std::string::npos) << name << " names the " << levelWord;
        EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << name;
        // Each of these is tried in every language. The last one is a stem, so that it matches the
        // numeral and its ordinal with their different endings.
        for (const char* five : {"five", "fünf", "cinco", "cinq", "cinque", "пят"}) {
            EXPECT_EQ(name.find(five), std::string::npos) << name;
        }
    }
    LocalizationManager::setLanguage();
}

/// The beasts that a reward can bring: those an egg can hatch into, or the one beast it names.
std::vector<Ref<MonsterTag>> beastsOf(const RewardTag& reward) {
    // The result of the lookup goes into the list unchecked, so the entry can be null. The caller
    // asserts each species before using it.
    if (reward.m_Type == RewardTag::kRewardTypeBeast) return {MonsterManager::getTagById(reward.m_Id)};
    if (reward.m_Type != RewardTag::kRewardTypeLoot) return {};
    const Ref<LootTag> egg = LootManager::getTagById(reward.m_Id);
    // Loot that is not an egg, and an id that finds no loot, bring no beast and give an empty
    // list, not an error.
    if (!egg || egg->invenType != LootManager::INVEN_TYPE_EGG) return {};
    std::vector<Ref<MonsterTag>> hatched;
    for (const auto& species :
         MonsterManager::getMonstersWithRarityAndElement(egg->eggRarityTypeId, egg->eggElementId)) {
        // The egg does not name its species. Every species of its rarity and element is a
        // candidate, and those that cannot be bred are left out.
        if (MonsterManager::isBreedable(*species)) hatched.push_back(species);
    }
    return hatched;
}

// Adds the rows of each loot table to the item's own rewards: two rewards, one of them a table of
// three rows, give 2 + 3 = 5 entries. The table's own reward stays in the list and is harmless,
// since beastsOf() returns nothing for it.
std::vector<Ref<RewardTag>> rewardsOf(const StoreItemVO& sold) {
    std::vector<Ref<RewardTag>> rewards = sold.m_Rewards;
    // The loop runs over the item's list, not over the copy that it extends, because push_back may
    // move the copy's elements and invalidate the iteration. It also means that a table inside a
    // table is not opened.
    for (const Ref<RewardTag>& reward : sold.m_Rewards) {
        if (reward->m_Type != RewardTag::kRewardTypeLootTable) continue;
        if (const auto table = LootManager::getLootTable(reward->m_Id)) {
            for (const auto& row : table->m_Rows) rewards.push_back(row->m_RewardTag);
        }
    }
    return rewards;
}

// Has a base of its own because its test puts up buildings. The helpers of StoreContent are
// protected there and cannot be used here, so the test reads the item list directly.
class StoreBeastHomes : public test::RulesTest {};

// An egg that no habitat could ever take would hold its incubator for good. The store sells habitats, and one raised
// to its last level must take every beast that anything in the store can hatch or give, bundles included.
TEST_F(StoreBeastHomes, EveryBeastThatTheStoreCanGiveFitsAHabitatRaisedToItsLastLevel) {
    const auto items = GlobalDataManager::getList<StoreItemVO>("StoreManager.s_Items");
    // The order of the conditions matters: the item's tag is tested before its buildingID is read,
    // and a tile without a building is dropped before the building tag is looked up.
    ASSERT_TRUE(std::ranges::any_of(items, [](const Ref<StoreItemVO>& sold) {
        return sold->m_Rewards.size() == 1 && sold->getItemTag() && sold->getItemTag()->buildingID > 0 &&
               BuildingManager::getTag(sold->getItemTag()->buildingID)->type == BuildingManager::kBuildingTypeHabitat;
    })) << "the store sells a habitat";
    // This first habitat serves only to read how many upgrades its type has. With ten upgrades the
    // last level is 9, and a second habitat is put up at that level for the checks.
    const Ref<Tile> probe = addBuilding(BuildingManager::kBuildingTypeHabitat);
    const int last = static_cast<int>(probe->getBuildingTag()->upgrades.size()) - 1;
    const Ref<Tile> habitat = addBuilding(BuildingManager::kBuildingTypeHabitat, last);

    std::set<int> rarities;
    for (const Ref<StoreItemVO>& sold : items) {
        for (const Ref<RewardTag>& reward : rewardsOf(*sold)) {
            for (const Ref<MonsterTag>& species : beastsOf(*reward)) {
                ASSERT_TRUE(species) << "item " << sold->id;
                rarities.insert(species->rarityId);
                // A new beast is made for each species and the habitat is asked whether it would
                // take it. The loop itself houses none of them, so one item's beasts are not meant
                // to use up room for the next.
                const auto beast = MonsterManager::createMonster(species->id, 1);
                EXPECT_EQ(
                    BuildingManager::canScheduleAppointment(*habitat, BuildingManager::kAppointmentTypeFarm,
                                                            BuildingManager::kAppointmentSlotIdle, {.monster = beast}),
                    BuildingManager::kAppointmentErrorNone)
                    << "item " << sold->id << " gives species " << species->id << " of rarity "
                    << species->rarity()->m_Name << ", which no habitat can house";
            }
        }
    }
    // Also guards the loops above: if no reward led to a beast, the set would be empty and nothing
    // would have been checked.
    EXPECT_EQ(rarities.size(), MonsterRarityManager::getAllIds().size()) << "the store sells eggs of every rarity";
}

TEST_F(StoreContent, PricesAreSoundAndSaleableItemsAreNotSoldOut) {
    for (const Ref<StoreItemVO>& item : items()) {
        // The cost check skips a stargem cost beside another, so such a price would never be checked whole.
        for (const std::vector<Ref<CostVO>>& price : pricesOf(*item)) {
            const bool stargems =
                std::ranges::any_of(price, [](const auto& c) { return c->m_Type == CostVO::kCostTypeCurrency2; });
            // A stargem cost may stand alone only. A price of stargems and dust has two entries
            // and fails, whether it is the item's own price, a tier or a discount.
            EXPECT_FALSE(stargems && price.size() > 1) << "item " << item->id << " mixes stargems with another cost";
        }
        // Only 0 counts as sold out here; any other limit passes.
        EXPECT_NE(item->m_Limit, 0) << "item " << item->id << " would be sold out";
        for (const Ref<CostVO>& cost : item->m_Costs) {
            if (cost->m_Type != CostVO::kCostTypeIap) continue;
            const auto products = GlobalDataManager::getList<StoreIapDozad>("StoreManager.s_IapDozads");
            // For a real-money cost, itemID holds the number of a product in the list and not the
            // text id under which the platform knows it.
            EXPECT_TRUE(std::ranges::any_of(products, [&](const auto& p) { return p->m_Id == cost->itemID; }))
                << "item " << item->id << " names no product";
        }
    }
}

TEST_F(StoreContent, EveryLunarPriceFitsTheShipsHoldOnceItIsUpgradedFarEnough) {
    const auto lunarOf = [](const std::vector<Ref<CostVO>>& costs) {
        return StoreManager::getCostByType(costs, CostVO::kCostTypeCurrency);
    };
    // What the ship can hold in lunar currency at a given upgrade index.
    const auto holds = [](std::size_t upgrade) {
        return Macro::getVal(Macro::kGameVarCapCurrency, static_cast<int>(upgrade));
    };
    const Ref<BuildingTagVO> ship = BuildingManager::getTag(kSpaceShipId);
    ASSERT_TRUE(ship && !ship->upgrades.empty());
    // Each upgrade is paid from what the ship holds before it.
    for (std::size_t i = 0; i < ship->upgrades.size(); ++i) {
        // Upgrade i is measured against the hold at index i. If it cost more, the player could
        // never gather enough to pay for it, and every later upgrade would be out of reach too.
        EXPECT_LE(lunarOf(ship->upgrades[i]->costs), holds(i)) << "ship upgrade " << i;
    }
    // The largest hold used as a limit, at the index of the last upgrade: with five upgrades it is
    // holds(4). The assertion above that the list is not empty keeps size() - 1 from wrapping
    // round.
    const double most = holds(ship->upgrades.size() - 1);
    for (const Ref<StoreItemVO>& sold : items()) {
        for (const std::vector<Ref<CostVO>>& price : pricesOf(*sold)) {
            EXPECT_LE(lunarOf(price), most) << "item " << sold->id;
        }
    }
    // All buildings are covered, the ship among them, but against the largest hold, because a
    // player may raise the ship first.
    for (const Ref<BuildingTagVO>& building : BuildingManager::getAllTags()) {
        for (const Ref<BuildingUpgradeVO>& upgrade : building->upgrades) {
            EXPECT_LE(lunarOf(upgrade->costs), most) << building->type;
        }
    }
}

TEST_F(StoreContent, TheTabsPricesAndPacksHoldWhatTheStoreWindowNeeds) {
    const auto tabs = GlobalDataManager::getList<StoreTabVO>("StoreManager.s_Tabs");
    std::set<std::string> links;
    std::set<int> tabIds;
    // The ids of all tabs are gathered before the items are looked at, since each item has to
    // differ from every one of them.
    for (const Ref<StoreTabVO>& tab : tabs) {
        links.insert(tab->m_UiLink);
        tabIds.insert(tab->id);
        // If there were no such tab, the count below would be skipped without a failure; the check
        // of the links after the loop catches that.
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
            // Real-money costs are left out because their value is filled in from the billing
            // service. For the rest the bound is strict: 1 fails and 2 passes.
            if (cost->m_Type != CostVO::kCostTypeIap) EXPECT_GT(cost->value, 1) << "item " << item->id;
        }
        for (const Ref<RewardTag>& reward : item->m_Rewards) {
            // Both a fixed amount and a fill count as a way to buy the variable.
            if (reward->m_Type == RewardTag::kRewardTypeGameVar || reward->m_Type == RewardTag::kRewardTypeFill) {
                packs.insert(reward->m_GameVar);
            }
        }
    }
    for (const char* var : {"currency2", "currency", "dust", "fuel"}) EXPECT_TRUE(packs.contains(var)) << var;
}

TEST_F(StoreContent, TheItemsLootAndTablesThatTheCodeNamesAreWhatItTakesThemFor) {
    // The number is an item id. The check needs the item to sell this one building and nothing
    // else, as a bundle gives "".
    EXPECT_EQ(buildingSoldBy(24), BuildingManager::kBuildingTypeHabitat);
    EXPECT_EQ(buildingSoldBy(9), BuildingManager::kBuildingTypeBreeding);
    const Ref<StoreItemVO> levelFive = item(PromotionManager::kLevelFivePromotionId);
    ASSERT_TRUE(levelFive);
    EXPECT_TRUE(levelFive->m_IsPromotion);

    for (const int lunar : {LootManager::kLootIdLunarSingle, LootManager::kLootIdLunarMultiple}) {
        const Ref<LootTag> pickup = LootManager::getTagById(lunar);
        ASSERT_TRUE(pickup) << lunar;
        EXPECT_EQ(pickup->type, LootManager::LOOT_TYPE_RESOURCE) << lunar;
        EXPECT_EQ(pickup->gameVar, "currency") << lunar;
    }
    // The egg that a campaign battle shows when its own cannot be found.
    const Ref<LootTag> fallbackEgg = LootManager::getTagById(326);
    ASSERT_TRUE(fallbackEgg);
    EXPECT_EQ(fallbackEgg->invenType, LootManager::INVEN_TYPE_EGG);

    for (const int table : {LootManager::LOOT_TABLE_VISITING_DEFAULT, LootManager::LOOT_TABLE_VISITING_BEAST,
                            LootManager::LOOT_TABLE_CONSOLATION_PRIZE, LootManager::LOOT_TABLE_DAILY_BONUS}) {
        const Ref<LootTableVO> rows = LootManager::getLootTable(table);
        // Asserted before the rows are read: a missing table stops the test, while an empty one is
        // reported and the next table is still checked.
        ASSERT_TRUE(rows) << "table " << table;
        EXPECT_FALSE(rows->m_Rows.empty()) << "table " << table;
    }
}

TEST_F(StoreContent, TheBoostersOverdriveRaisesWhatItsPerkGives) {
    int upgrades = 0;
    for (const Ref<BuildingTagVO>& building : BuildingManager::getAllTags()) {
        if (building->type != BuildingManager::kBuildingTypeQuantum) continue;
        for (std::size_t level = 0; level < building->upgrades.size(); ++level) {
            const BuildingUpgradeVO& upgrade = *building->upgrades[level];
            ASSERT_FALSE(upgrade.m_Perks.empty()) << "level " << level;
            ASSERT_TRUE(upgrade.m_Charge) << "level " << level;
            // The product must exceed 1: a perk of 0.5 with a multiplier of 3 gives 1.5 and
            // passes, with a multiplier of 2 it gives exactly 1 and fails. Only the first perk is
            // measured, which is why the list is asserted not to be empty.
            EXPECT_GT(upgrade.m_Perks.front()->m_Value * upgrade.m_Charge->getMultiplier(), 1) << "level " << level;
            ++upgrades;
        }
    }
    // Without this the test would pass when no building has the booster's type.
    EXPECT_GT(upgrades, 0) << "the content has a booster";
}

TEST_F(StoreContent, ThePicturesOfTheStoresItemsArePacked) {
    const auto packed =
        AssetStash::decodeContents(Files::read((test::packedContentFolder() / AssetStash::kContentsFile).string()));
    int listed = 0;
    for (const Ref<StoreTabVO>& tab : GlobalDataManager::getList<StoreTabVO>("StoreManager.s_Tabs")) {
        for (const Ref<StoreTabItemVO>& entry : tab->m_Items) {
            // Entries that lead to another tab carry a tab's id, which must not be looked up as an
            // item.
            if (entry->m_Type != StoreTabItemVO::kTypeStoreItem) continue;
            const Ref<StoreItemVO> listedItem = item(entry->m_Id);
            // Fails for a tab entry whose id belongs to no item.
            ASSERT_TRUE(listedItem) << "item " << entry->m_Id;
            // Every cell of the store shows its item's picture, or it shows an empty well.
            const std::string picture = listedItem->getFilename();
            EXPECT_TRUE(packed.contains(picture)) << "item " << entry->m_Id << ": \"" << picture << "\"";
            ++listed;
        }
    }
    EXPECT_GT(listed, 0);
}

TEST_F(StoreContent, ARecipeCostsDustFirst) {
    ASSERT_FALSE(TalismanManager::getAllRecipes().empty());
    for (const Ref<TalismanRecipeTag>& recipe : TalismanManager::getAllRecipes()) {
        ASSERT_FALSE(recipe->m_Costs.empty());
        // The position matters: dust must be the first cost, and whatever follows it is not
        // checked.
        EXPECT_EQ(recipe->m_Costs.front()->m_Type, CostVO::kCostTypeDust) << "recipe " << recipe->id;
    }
    // Every rarity needs loot for both the recipe and the talisman; a lookup that finds none gives
    // null and fails.
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        EXPECT_TRUE(LootManager::getRecipeLootByRarity(rarity)) << "rarity " << rarity;
        EXPECT_TRUE(LootManager::getTalismanLootByRarity(rarity)) << "rarity " << rarity;
    }
}

}  // namespace
}  // namespace driftkin
