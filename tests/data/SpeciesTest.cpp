/*
 * Checks what a species derives from its stored record: the stage that a level falls in, its art,
 * its stats, its lunar production and its levelling costs. The first two need only the record
 * itself. The others need the rarity table, so their fixture stores six rarities and runs
 * MonsterRarityManager::init before a test asks for a figure.
 */
#include "data/DataFixtures.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"

namespace driftkin::test {
namespace {

ValueMap stage(int maxLevel, double costShare) {
    return {{"m_MaxLevel", maxLevel}, {"m_EvolutionCost", costShare}};
}

Ref<MonsterTag> species() {
    // The stages end at levels 10, 20 and 25. The last one has no m_EvolutionCost at all, which is
    // not the same as a cost of 0, as the cost test shows.
    return record<MonsterTag>({{"rarityId", 6},
                               {"statCoeffs", listOf(200, 100, 30, 1)},
                               {"m_Evos", listOf(stage(10, 0.3), stage(20, 0.2), ValueMap{{"m_MaxLevel", 25}})}});
}

TEST(Species, StagesEndAtTheirCaps) {
    // A cap belongs to the stage it ends: level 10 is still stage 0 and level 11 starts stage 1.
    // Level 26 is beyond the last cap and gives 3, one past the last index, so a caller must check
    // it before indexing m_Evos.
    for (const auto& [level, evo] : {std::pair{10, 0}, {11, 1}, {25, 2}, {26, 3}})
        EXPECT_EQ(species()->getEvoIndexAtLevel(level), evo);
    EXPECT_FALSE(species()->getEvoAtLevel(26));
}

TEST(Species, ArtIsChosenByAnimationAndRotation) {
    const auto creature =
        record<MobyTag>({{"filenames", listOf(file("walk1", "walk", 1), file("walk0", "walk"), file("plain"))}});
    EXPECT_EQ(creature->getFilename(), "walk1");
    EXPECT_EQ(creature->getFilename("walk", 0), "walk0");
    // Asking for an animation that has no art gives an empty name; it does not fall back to
    // "plain".
    EXPECT_EQ(creature->getFilename("idle", 0), "");
    // With the first entry's name emptied, the choice without arguments goes to the entry that has
    // no animation, not to "walk0", which comes next.
    creature->filenames[0]->_filename = "";
    EXPECT_EQ(creature->getFilename(), "plain");
    EXPECT_EQ(species()->getHudFilenamePortrait(), "");
}

class SpeciesByRarity : public testing::Test {
protected:
    SpeciesByRarity() {
        const ValueList steps =
            listOf(ValueMap{{"m_Level", 10}, {"m_Lunar", 15}}, ValueMap{{"m_Level", 20}, {"m_Lunar", 20}});
        std::vector<ValueMap> rarities;
        for (const char* name : {"common", "uncommon", "rare", "elite", "epic", "legendary"}) {
            // The ids run from 1 to 6, so the species, with rarityId 6, uses the last rarity.
            rarities.push_back({{"m_Id", rarities.size() + 1},
                                {"m_Name", name},
                                {"m_LunarProductionPerHourBase", 100},
                                {"m_LunarProductionPerHourAddlPerLevel", 10},
                                {"m_LunarProductionPerHourPerLevel", steps},
                                {"m_LevelCostLunarBase", 10},
                                {"m_LevelCostLunarExpPerLevel", 1.25}});
        }
        storeTable<MonsterRarityTagVO>("MonsterRarityManager.s_RarityTags", rarities);
        loadTexts({});
        MonsterRarityManager::init();
    }

    Ref<MonsterTag> m_Species = species();
};

TEST_F(SpeciesByRarity, Stats) {
    EXPECT_DOUBLE_EQ(m_Species->getStatFromLevel(MobyTag::kStatAttack, 1), 104);
    EXPECT_DOUBLE_EQ(m_Species->getStatFromLevel(MobyTag::kStatDefense, 25), 100);
    EXPECT_DOUBLE_EQ(m_Species->getStatFromLevel(MobyTag::kStatSpeed, 1), 30);
    EXPECT_DOUBLE_EQ(m_Species->getStatFromLevel(MobyTag::kStatHealth, 1), 120);
    // There are four coefficients, and the stat index 4 gives 0.
    EXPECT_EQ(m_Species->getStatFromLevel(4, 1), 0);
}

TEST_F(SpeciesByRarity, LunarProduction) {
    // Each step's rate holds up to and including its level, and the additional rate of 10 applies
    // after the last step. Level 12 is 100 + 9 * 15 + 2 * 20 = 275; level 25 is 100 + 9 * 15 + 10
    // * 20 + 5 * 10 = 485.
    for (const auto& [level, lunar] : {std::pair{1, 100}, {5, 160}, {12, 275}, {25, 485}})
        EXPECT_EQ(m_Species->calcLunarProductionPerHourForLevel(level), lunar);
    // A base of 0 counts as a real value: level 2 gives 0 + 15, not the rarity's 100 + 15.
    m_Species->setLunarProductionPerHourBase(0);
    EXPECT_EQ(m_Species->calcLunarProductionPerHourForLevel(2), 15);
}

TEST_F(SpeciesByRarity, TheLevellingCostIsSplitBetweenLevelsAndStages) {
    // The shares 0.3 and 0.2 apply to the same total of 8400, giving 2520 and 1680. The last stage
    // has no share and costs nothing.
    for (const auto& [evo, cost] : {std::pair{0, 2520}, {1, 1680}, {2, 0}})
        EXPECT_EQ(m_Species->monsterEvoCost(evo), cost);
    for (const auto& [level, cost] : {std::pair{1, 20}, {10, 40}, {24, 840}})
        EXPECT_EQ(m_Species->monsterLevelCost(level), cost);
    // From level 11 the first evolution is already behind, so only the second, 1680, is left. From
    // level 24 a single level remains before the cap of 25, so the total equals that level's own
    // cost.
    EXPECT_EQ(m_Species->monsterTotalEvoCost(11), 1680);
    EXPECT_EQ(m_Species->monsterTotalLevelCost(24), 840);
    // A share stored as 0 is not treated as a missing one: the stage now costs 20 and not 0.
    m_Species->m_Evos[2]->m_EvolutionCost = 0;
    EXPECT_EQ(m_Species->monsterEvoCost(2), 20);
}

}  // namespace
}  // namespace driftkin::test
