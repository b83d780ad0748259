/*
 * Checks the tuning values that Macro reads from its table, and the prices, rewards and curves
 * computed from them. A test stores rows, runs Macro::init and compares results with numbers
 * chosen to expose rounding, the choice of a row and the fallback results. The table, the group of
 * the A/B test and the error list are static, so init has to follow each change of the stored
 * rows. Rune prices also draw on the loot and rarity managers, which are started from tables of
 * their own.
 */
#include "data/DataFixtures.h"
#include "engine/tags/LootTag.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/ABTestManager.h"
#include "platform/codec/XmlNode.h"

namespace driftkin::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

/// The values get the ids 1, 2, 3 and so on.
void loadValues(const std::vector<std::pair<std::string, Macro::Rows>>& values) {
    // The id is the number of rows already stored plus one, so a test can address a value by its
    // position in the list.
    std::vector<ValueMap> rows;
    for (const auto& [name, cells] : values)
        rows.push_back({{"id", rows.size() + 1}, {"name", name}, {"valArr", toValue(cells)}});
    storeTable<MacroValVO>("Macro.s_AllTags", rows);
    Macro::init();
}

// Test 0 with group 0 marks a record that applies to every player; other numbers limit it to that
// group.
ValueMap variant(int id, const std::string& name, int test, int group, double value) {
    return {{"id", id},
            {"name", name},
            {"m_AbTestId", test},
            {"m_AbTestGroupId", group},
            {"valArr", listOf(listOf(value))}};
}

TEST(Macro, ReportsWhatItCannotRead) {
    // Taken before the first read, because the first call is what installs the observer.
    const auto& errors = reportedErrors();
    loadValues({{"table", {{1, 2}, {3}}}});
    EXPECT_EQ(Macro::getValByID(1, 0, 1), 2);
    // A missing cell in an existing row gives 0 without an error, while a missing row or an
    // unknown name gives 0 and reports one.
    EXPECT_EQ(Macro::getVal("table", 1, 1), 0);
    EXPECT_EQ(Macro::getVal("table", 2), 0);
    EXPECT_EQ(Macro::getVal("table", -1), 0);
    EXPECT_EQ(Macro::getVal("other"), 0);
    EXPECT_THAT(errors, ElementsAre("Tried to get out of range index 2 from macro value: table",
                                    "Tried to get out of range index -1 from macro value: table",
                                    "Tried to get macro val for unknown var: other"));
}

TEST(Macro, AMultiplierScalesCellsButNotStoredRowsAndIsUndoneExactly) {
    loadValues({{"breedingTime", {{0, 10}}}});
    Macro::adjustMultiplier(1, 3);
    EXPECT_EQ(Macro::getVal("breedingTime", 0, 1), 30);
    // Breeding time is taken from the stored row, so it still gives 10 while the cell reads 30.
    EXPECT_EQ(Macro::getBreedTime(1), 10);
    // 3 times 0.3333 is 0.9999, which would make the cell 9.999; the expected result is exactly
    // 10.
    Macro::adjustMultiplier(1, 0.3333);
    EXPECT_EQ(Macro::getVal("breedingTime", 0, 1), 10);
}

TEST(Macro, TheLastApplyingRecordWinsAndAChangeOfGroupSwapsIt) {
    Globals::m_AbTestId = 5;
    Globals::m_AbTestGroupId = 1;
    // For "a" in group 1, both 10 and 11 apply and the later 11 wins. For "b" the general record
    // comes last, so 20 wins even over the matching 21.
    storeTable<MacroValVO>("Macro.s_AllTags",
                           {variant(1, "a", 0, 0, 10), variant(1, "a", 5, 1, 11), variant(1, "a", 5, 2, 12),
                            variant(2, "b", 5, 1, 21), variant(2, "b", 0, 0, 20)});
    Macro::init();
    const auto values = [] { return std::pair(Macro::getVal("a"), Macro::getValByID(2)); };
    EXPECT_EQ(values(), std::pair(11.0, 20.0));
    // Swaps the records without another init: group 2 gives 12, and leaving the test brings back
    // the general 10.
    ABTestManager::replaceTags(5, 2);
    EXPECT_EQ(values(), std::pair(12.0, 20.0));
    ABTestManager::replaceTags(0, 0);
    EXPECT_EQ(values(), std::pair(10.0, 20.0));
}

TEST(Macro, ExperienceAndPayouts) {
    loadValues({{"playerXpThresh", {{7.9}, {5}, {3}, {2}}},
                {"LunarPayout_Battle_SinglePlayer_Multiplier", {{0.5}}},
                {"LunarPayout_Battle_SinglePlayer_Constant", {{4}}},
                {"XPReward_Battle_SinglePlayerNonNPC_Multiplier", {{2.5}}},
                {"XPReward_Battle_SinglePlayerNonNPC_Constant", {{1}}},
                {"XPReward_Battle_SinglePlayerNPC_Multiplier", {{10}}},
                {"XPReward_Battle_SinglePlayerNPC_Constant", {{3}}},
                {"GlowBug_DropRate", {{25}}},
                {"xpPerAppointmentSecond", {{0.5, 0.5}}},
                {"xpPerLunarSpent", {{0.1, 2}}},
                {"xpPerStargem", {{2, 0.5}}}});
    // The rows are the factors of rising powers, starting with the constant: 7 + 5·10 + 3·100 +
    // 2·1000 = 2357, with the fraction of 7.9 dropped.
    EXPECT_EQ(Macro::getPlayerLevelXpThreshold(10), 2357);
    EXPECT_EQ(Macro::currencyPayoutPerBattle(4), 5);
    // The payout moves in steps of 5, and 25 is the last input that still gives 10.
    EXPECT_EQ(Macro::currencyPayoutPerBattle(25), 10);
    EXPECT_EQ(Macro::currencyPayoutPerBattle(26), 15);
    // Battle rewards are multiplier times input plus constant, rounded down: 0.5·5 + 4 = 6.5 gives
    // 6.
    EXPECT_EQ(Macro::battleCurrencyReward(5), 6);
    EXPECT_EQ(Macro::battleXpReward(3), 8);
    EXPECT_EQ(Macro::npcXpReward(3), 33);
    EXPECT_EQ(Macro::getXpForAppointmentTime(60, 1), 6);
    // Experience for spending rounds up: 0.1·25 = 2.5, squared 6.25, gives 7.
    EXPECT_EQ(Macro::getXpForLunarSpent(25), 7);
    EXPECT_EQ(Macro::getXpForStargemsSpent(10, 4), 29);
    EXPECT_EQ(Macro::getFuncVal("getGlowbugDropChance"), Value(0.25));
    EXPECT_TRUE(Macro::getFuncVal("other").isNull());
}

TEST(Macro, Prices) {
    loadValues({{"fuelToStargemCost", {{2, 0.5}}},
                {"lunarToStarGems", {{100, 1090, 1}}},
                {"dustToStarGems", {{10, 2}}},
                {"oneClickHealCosts", {{30, 9}, {5}, {10, 4}, {10, 5}}},
                {"breedingTime", {{1, 2}, {3, 6}, {3, 8}, {-1, 99}}},
                {"homeworldExpansionMaterialCosts", {{2, 70, 3.9}, {1, 71, 1}, {2, 72, 1, 0}}}});
    // Even no fuel costs one stargem, whereas an empty set of runes costs nothing.
    EXPECT_EQ(Macro::fuelToStarGems(0), 1);
    EXPECT_EQ(Macro::fuelToStarGems(12), 4);
    // 1050 at 100 per stargem is 10.5, rounded up to 11. A larger second argument lowers the
    // price.
    EXPECT_EQ(Macro::lunarToStarGems(1050, 1), 11);
    EXPECT_EQ(Macro::lunarToStarGems(1050, 11), 6);
    EXPECT_EQ(Macro::lunarToStarGems(1090, 100), 1);
    EXPECT_EQ(Macro::dustToStarGems(25), 7);
    EXPECT_EQ(Macro::totalRunesToStarGems({}), 0);
    // Seconds are rounded up to minutes, and the row with the lowest limit above them sets the
    // cost: 540 s is 9 minutes and falls under 10, while 541 s counts as 10 and needs the row for
    // 30. Of the two rows for 10 the first wins, the row with a single cell is skipped, and 1800 s
    // is past every limit and gives 0.
    for (const auto& [seconds, cost] : {std::pair{1, 4}, {540, 4}, {541, 9}, {1800, 0}})
        EXPECT_EQ(Macro::getOneClickHealCost(seconds), cost) << seconds;
    // Takes the row with the highest first cell below the rarity, and the later of two equal ones,
    // so 4 gives 8 and not 6. The row that starts with -1 is not used, which leaves rarity 1 with
    // the default of 24.
    for (const auto& [rarity, time] : {std::pair{1, 24}, {3, 2}, {4, 8}})
        EXPECT_EQ(Macro::getBreedTime(rarity), time) << rarity;

    // Passing 1 selects the rows for 2. The row with a fourth cell of 0 is left out, and the
    // amount 3.9 is cut to 3.
    const auto costs = Macro::landExpansionCraftableCosts(1);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(std::tuple(costs[0]->m_Type, costs[0]->itemID, costs[0]->value),
              std::tuple(CostVO::kCostTypeItem, 70, 3.0));
}

TEST(Macro, ARunePriceComesFromItsRarityAndFallsInBulk) {
    storeTable<LootTag>(
        "LootManager.lootTags",
        {{{"id", 1}, {"m_ItemRarityId", 2}}, {{"id", 2}, {"m_ItemRarityId", 3}}, {{"id", 3}, {"m_ItemRarityId", 9}}});
    storeTable<MonsterRarityTagVO>("MonsterRarityManager.s_RarityTags",
                                   {{{"m_Id", 2}, {"m_RunePrice", 10}}, {{"m_Id", 3}, {"m_RunePrice", 40}}});
    LootManager::init();
    MonsterRarityManager::init();
    loadValues({{"RunePricePowerModifier", {{0.5}}}});

    EXPECT_EQ(Macro::runeToStarGems(2), 40);
    // Loot 3 has a rarity without a tag and loot 7 does not exist; both are priced at 0.
    EXPECT_EQ(Macro::runeToStarGems(3), 0);
    EXPECT_EQ(Macro::runeToStarGems(7), 0);
    // 60 stargems for 5 runes: 12 each, times the square root of 5.
    EXPECT_EQ(Macro::totalRunesToStarGems({{1, 2}, {2, 1}, {3, 1}, {7, 1}}), 27);
}

TEST(Macro, ClosestRows) {
    const Macro::Rows rows{{1}, {5}, {10}, {20}};
    struct Case {
        double value;
        int closest;
        int notOver;
    };
    // 3 lies equally far from 1 and 5, and the earlier row wins. A value below the first row still
    // gives row 0, even when going over is not allowed.
    for (const Case& each : {Case{0, 0, 0}, {3, 0, 0}, {9, 2, 1}, {10, 2, 2}, {12, 2, 2}, {19, 3, 2}, {99, 3, 3}}) {
        EXPECT_EQ(Macro::getPositionOfClosestValue(each.value, rows), each.closest) << each.value;
        EXPECT_EQ(Macro::getPositionOfClosestValueWithoutGoingOver(each.value, rows), each.notOver) << each.value;
    }
    loadValues({{"GiftLunarThresholdsByLevel", {{1, 2, 3, 4}, {5}}}});
    // Rows are brought to three cells: a fourth is cut off and missing ones are filled with 0.
    EXPECT_EQ(Macro::getLunarGiftValues(), (Macro::Rows{{1, 2, 3}, {5, 0, 0}}));
}

TEST(Macro, CurvesAndTheirFallBacks) {
    const auto& errors = reportedErrors();
    loadValues({{"campaignAiDifficulty", {{10, 20}, {12, 0, 0}, {20, 40}}},
                {"challengeMapPlanetCounts", {{10, 5, 8}, {20, 10, 18}}},
                {"challengeFuel", {{10, 4, 90}, {20, 6, 60}}},
                {"challengeTeamSize", {{1, 9, 6}, {10, 19, 12}}}});
    // Below the first row the line starts from zero, so battle 5 gives half of 20. Between rows it
    // is interpolated, so 15 gives 30, and past the end the last value holds. The row with three
    // cells is ignored; counting it would bend the curve at 12.
    for (const auto& [battle, difficulty] : {std::pair{5, 10}, {15, 30}, {25, 40}})
        EXPECT_EQ(Macro::getCampaignDifficulty(battle), difficulty);
    const auto planets = [](int players) {
        return std::pair(Macro::getMinChallengePlanetsForPlayerCountMetric(players),
                         Macro::getMaxChallengePlanetsForPlayerCountMetric(players));
    };
    EXPECT_EQ(planets(5), std::pair(4, 6));
    EXPECT_EQ(planets(15), std::pair(7, 13));
    EXPECT_EQ(Macro::getChallengeFuelMax(10), 4);
    // Fuel rows are not interpolated: 11 players already use the row for 20.
    EXPECT_EQ(Macro::getChallengeFuelRegenPeriodMinutes(11), 60);
    EXPECT_EQ(Macro::getChallengeTeamSize(10), 12);
    EXPECT_TRUE(errors.empty());

    // Above the last row fixed values take over instead of the table's. A team size for 20
    // planets, outside both ranges, also reports an error.
    EXPECT_EQ(planets(21), std::pair(20, 30));
    EXPECT_EQ(Macro::getChallengeFuelMax(21), 3);
    EXPECT_EQ(Macro::getChallengeFuelRegenPeriodMinutes(21), 120);
    EXPECT_EQ(Macro::getChallengeTeamSize(20), 20);
    EXPECT_THAT(errors, Contains("No challengeTeamSize for planetCount 20"));
}

TEST(Macro, ReadsTheAuthoringForm) {
    Macro::parseXML(
        XmlNode::parse("<all><var><id>4</id><name>curve</name><val><val>1</val><val2>2.5</val2></val>"
                       "<val><val>3</val></val></var></all>"));
    Macro::init();
    // The cells are taken in order whatever their element is called, so val and val2 fill the same
    // row.
    EXPECT_EQ(Macro::getTag(4)->valArr, (Macro::Rows{{1, 2.5}, {3}}));
}

}  // namespace
}  // namespace driftkin::test
