// The random extra reward of a battle, on the packed content with chances set by each test.

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Drives the extra battle reward through LootManager with chances of 0 or 1, so that a random drop
// has a certain outcome. The fixture switches all five chances off and picks a species; a test
// then takes a battle from the content, raises the chances it needs and asks for a drop. The
// chances live in global tuning, so a call to setChances() holds until the next one. The last test
// goes past the chances and calls the recipe and talisman makers directly.
constexpr int kRarityOrders = 6;
constexpr int kRareOrder = 2;
constexpr int kCrystalLevel = 10;
// A wrong outcome may show up only in some of the rolls, so random calls are repeated this many
// times.
constexpr int kTries = 8;

// All chances start at 0, so a designated initialiser names just the ones a case needs: {.rune =
// 1} leaves the other four kinds switched off.
struct Chances {
    double egg = 0;
    double crystal = 0;
    double recipe = 0;
    double talisman = 0;
    double rune = 0;
};

class BattleDrops : public test::RulesTest {
protected:
    // The base set-up comes first, because the tuning and the pet build on the state it prepares.
    void SetUp() override {
        RulesTest::SetUp();
        // Clears the chances of the packed content, which could otherwise produce a drop that no
        // test asked for.
        setChances({});
        test::setTuning("battleDynamicLootCrystalLevel", rows({1, kCrystalLevel, kCrystalLevel}));
        test::setTuning("battleDynamicLootCrystalLevelPvp", rows({1, kCrystalLevel, kCrystalLevel}));
        // Only the species id is kept. oneBeast() needs no more, and an id stays usable when
        // loadPlayer() is called again later.
        species = addPet(10)->tag->id;
    }

    // The parentheses pick the count-and-value constructor: rows({1}) gives six rows that each
    // hold a single 1, one row for each rarity order.
    static Macro::Rows rows(const std::vector<double>& row) { return Macro::Rows(kRarityOrders, row); }

    // Writes all five settings on each call, so a kind that was switched on before goes back to 0
    // unless it is named again. The shapes differ: the crystal chance has a row for each rarity
    // order, the rune chance has a second column that stays 0, and the others are a single cell.
    static void setChances(const Chances& chances) {
        test::setTuning("battleDynamicLootEggChance", {{chances.egg}});
        test::setTuning("battleDynamicLootCrystalChance", rows({chances.crystal}));
        test::setTuning("battleDynamicLootRecipeChance", {{chances.recipe}});
        test::setTuning("battleDynamicLootTalismanChance", {{chances.talisman}});
        test::setTuning("battleDynamicLootRuneChance", {{chances.rune, 0}});
    }

    /// A battle of the campaign's middle planet, whose rune list holds runes of the content.
    static Ref<CampaignBattleTag> middleBattle() {
        // Orders count from 0, so seven planets give (7 - 1) / 2 = 3, and six give 2 by integer
        // division. The cast comes before the subtraction, so an empty list gives 0 instead of
        // wrapping around as an unsigned size would.
        const int middle = (static_cast<int>(CampaignManager::m_PlanetTags.size()) - 1) / 2;
        for (const Ref<CampaignPlanetTag>& planet : CampaignManager::m_PlanetTags) {
            // Compares the planet's own order and not its place in the list, so the list need not
            // be sorted.
            if (planet->m_PlanetOrder != middle) continue;
            for (const int battleId : planet->m_BattleIds) {
                const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId);
                // Passes over ids without a tag and battles without runes. If nothing on the
                // planet fits, the result is null, which is why each caller asserts it first.
                if (battle && !battle->m_RuneRewards.empty()) return battle;
            }
        }
        return nullptr;
    }

    // Equal minimum and maximum levels fix the level at 10. A new entry is built on each call, so
    // nothing a drop might do to it carries over into the next try.
    std::vector<Ref<SpawnInfoVO>> oneBeast() const {
        const auto spawn = make<SpawnInfoVO>();
        spawn->m_SpawnType = MonsterManager::kSpawnTypeSpecific;
        spawn->m_MonsterId = species;
        spawn->m_MinLevel = 10;
        spawn->m_MaxLevel = 10;
        return {spawn};
    }

    /// The reward type of each of a few drops; 0 for no drop.
    std::set<int> dropTypes(const Ref<CampaignBattleTag>& battle) const {
        // A set folds equal results together: eight eggs leave one member, and a single odd drop
        // among them adds a second one. Comparing it with a set of one type therefore checks all
        // the tries at once.
        std::set<int> types;
        for (int i = 0; i < kTries; ++i) {
            const Ref<RewardTag> drop = LootManager::createDynamicBattleRewardTag(battle, oneBeast(), 0);
            types.insert(drop ? drop->m_Type : 0);
        }
        return types;
    }

    int species = 0;
};

// Two cases show the order of the kinds. With crystal and rune both at 1, a player with a
// crystallizer gets crystals in all tries; without the building the same chances give runes, so a
// barred kind does not use up the roll.
TEST_F(BattleDrops, EachKindTakesItsStretchInTurnAndNeedsItsBuilding) {
    const Ref<CampaignBattleTag> battle = middleBattle();
    ASSERT_TRUE(battle);
    struct Case {
        const char* what;
        Chances chances;
        bool crystallizer;
        bool forge;
        // A raid is expressed by passing a null battle.
        bool raid;
        // The expected reward type, where 0 stands for no drop, as in dropTypes().
        int type;
    };
    const Case cases[] = {
        {"an egg", {.egg = 1}, false, false, false, RewardTag::kRewardTypeEgg},
        {"a rune", {.rune = 1}, false, false, true, RewardTag::kRewardTypeLoot},
        {"nothing", {}, true, true, false, 0},
        {"no crystal without a crystallizer", {.crystal = 1}, false, false, false, 0},
        {"the crystal's stretch passed on", {.crystal = 1, .rune = 1}, false, false, false, RewardTag::kRewardTypeLoot},
        {"a crystal", {.crystal = 1, .rune = 1}, true, false, false, RewardTag::kRewardTypeCrystal},
        {"no recipe without a forge", {.recipe = 1}, false, false, false, 0},
        {"a recipe", {.recipe = 1}, false, true, false, RewardTag::kRewardTypeRecipe},
        {"no recipe in a raid", {.recipe = 1}, false, true, true, 0},
        {"a talisman", {.talisman = 1}, false, true, false, RewardTag::kRewardTypeTalisman},
        {"no talisman in a raid", {.talisman = 1}, false, true, true, 0},
    };
    for (const Case& test : cases) {
        // Each case needs a player without the buildings of the case before. The "nothing" case
        // adds both buildings, and the one after it depends on having no crystallizer.
        loadPlayer();
        if (test.crystallizer) addBuilding(BuildingManager::kBuildingTypeCrystallizer);
        if (test.forge) addBuilding(BuildingManager::kBuildingTypeCosmicForge);
        setChances(test.chances);
        EXPECT_EQ(dropTypes(test.raid ? nullptr : battle), std::set<int>{test.type}) << test.what;
    }
}

TEST_F(BattleDrops, EachDropIsMadeFromTheBattle) {
    const Ref<CampaignBattleTag> battle = middleBattle();
    ASSERT_TRUE(battle);
    // Only the crystal part further down needs this building; the egg and rune parts work without
    // it.
    addBuilding(BuildingManager::kBuildingTypeCrystallizer);

    setChances({.egg = 1});
    const Ref<RewardTag> egg = LootManager::createDynamicBattleRewardTag(battle, oneBeast(), 0);
    ASSERT_TRUE(egg);
    // The egg comes with its species already settled, so the id it names has to lead to an
    // existing tag.
    EXPECT_EQ(egg->m_SpawnInfoVO->m_SpawnType, MonsterManager::kSpawnTypeSpecific);
    EXPECT_TRUE(MonsterManager::getTagById(egg->m_SpawnInfoVO->m_MonsterId)) << "bred from the one beast and itself";
    // Entries that name no species have no parents to breed.
    const auto unnamed = make<SpawnInfoVO>();
    unnamed->m_SpawnType = MonsterManager::kSpawnTypeElemental;
    unnamed->m_MonsterId = -1;
    // There are two entries here, so it is the lack of a species and not a lack of entries that
    // leaves the drop empty. An empty list ends the same way, even with the egg chance at 1.
    EXPECT_FALSE(LootManager::createDynamicBattleRewardTag(battle, {unnamed, unnamed}, 0));
    EXPECT_FALSE(LootManager::createDynamicBattleRewardTag(battle, {}, 0));

    setChances({.rune = 1});
    const Ref<RewardTag> rune = LootManager::createDynamicBattleRewardTag(battle, oneBeast(), 0);
    ASSERT_TRUE(rune);
    EXPECT_THAT(battle->m_RuneRewards, testing::Contains(rune->m_Id));
    EXPECT_EQ(rune->m_Count, 1);
    // A raid has no rune list: the rune is that of a beast's element and rarity, or a less rare one.
    const Ref<RewardTag> raidRune = LootManager::createDynamicBattleRewardTag(nullptr, oneBeast(), 0);
    ASSERT_TRUE(raidRune);
    const Ref<LootTag> raidRuneTag = LootManager::getTagById(raidRune->m_Id);
    ASSERT_TRUE(raidRuneTag);
    EXPECT_EQ(raidRuneTag->m_ItemElementId, MonsterManager::getTagById(species)->elementId);

    setChances({.crystal = 1});
    const Ref<RewardTag> crystal = LootManager::createDynamicBattleRewardTag(battle, oneBeast(), 0);
    ASSERT_TRUE(crystal);
    ASSERT_TRUE(crystal->m_CrystalData);
    // The battle's runes may be of several elements, and the crystal may take any one of them, so
    // the check is for membership and not for one fixed element.
    std::set<int> runeElements;
    for (const int runeId : battle->m_RuneRewards)
        runeElements.insert(LootManager::getTagById(runeId)->m_ItemElementId);
    EXPECT_TRUE(runeElements.contains(crystal->m_CrystalData->getElementId()));
    EXPECT_GT(crystal->m_CrystalData->getAttack(), 0);
    EXPECT_GT(crystal->m_CrystalData->getDefense(), 0);
}

TEST_F(BattleDrops, TheMiddlePlanetWeighsRaritiesByTheMiddleColumnAndOwnedRecipesAreNotDropped) {
    const Ref<CampaignBattleTag> battle = middleBattle();
    ASSERT_TRUE(battle);
    // Rows are rarity orders and columns are planet positions. Each column has weight in one row
    // only, so the rarity that comes out tells which column was read: order 0 for the first, 2 for
    // the middle, 5 for the last.
    Macro::Rows weights(kRarityOrders, {0, 0, 0});
    weights[0][0] = 100;                  // the first planet
    weights[kRareOrder][1] = 100;         // the middle one
    weights[kRarityOrders - 1][2] = 100;  // the last one
    test::setTuning("battleDynamicLootRecipeBase", weights);
    // An order is a place in the ranking, while recipes carry a rarity id, so the one has to be
    // turned into the other before comparing.
    const int rare = MonsterRarityManager::getRarityByOrder(kRareOrder)->m_Id;
    for (int i = 0; i < kTries; ++i) {
        // Called directly, so neither the zero chances from SetUp() nor the lack of a forge gets
        // in the way.
        const Ref<RewardTag> recipe = LootManager::createBattleRecipeFromBattleTag(battle);
        ASSERT_TRUE(recipe);
        EXPECT_EQ(TalismanManager::getRecipeTag(recipe->m_Id)->m_Rarity, rare);
    }
    const Ref<RewardTag> talisman = LootManager::createBattleTalismanFromBattleTag(battle);
    ASSERT_TRUE(talisman && talisman->m_TalismanData);
    // The recipe of a talisman reward is reached through its talisman data; the reward's own id
    // stays 0.
    EXPECT_EQ(talisman->m_Id, 0);
    EXPECT_EQ(talisman->m_TalismanData->getRecipe()->m_Rarity, rare);
    EXPECT_FALSE(talisman->m_TalismanData->getSaveData()) << "an offer, not yet the player's";

    // All the weight of the middle column lies on this rarity. Once its recipes are all owned
    // there is nothing left to pick, and both makers return null instead of turning to another
    // rarity or repeating an owned recipe.
    for (const Ref<TalismanRecipeTag>& recipe : TalismanManager::getRecipeTagsByRarity(rare)) {
        TalismanManager::ownRecipe(recipe->id);
    }
    EXPECT_FALSE(LootManager::createBattleRecipeFromBattleTag(battle));
    EXPECT_FALSE(LootManager::createBattleTalismanFromBattleTag(battle));
}

}  // namespace
}  // namespace driftkin
