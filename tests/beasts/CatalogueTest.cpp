/*
 * Checks what the managers make of the stored records when they load them, and how species, skills
 * and rarities are looked up afterwards. Both suite names are aliases of the same fixture, so they
 * group the tests without changing the setup. The rarity tests edit single records to bend caps
 * and weights, and then read the interpolated values back through the record itself or through the
 * manager.
 */
#include "beasts/BeastTest.h"
#include "engine/vo/MonsterRecords.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Catalogue = BeastTest;
using Rarities = BeastTest;

TEST_F(Catalogue, LoadingNamesTheStagesAndPricesTheirEvolutions) {
    const Ref<MonsterTag> cub = species(kRare);
    EXPECT_EQ(cub->name, "Cub");
    EXPECT_EQ(cub->m_Evos[1]->m_Name, "Hunter");
    // The last stage's name tag has no text, so the species' debug name stands in. That stage also
    // has nothing to evolve into, which is why its price is 0.
    EXPECT_EQ(cub->m_Evos[2]->m_Name, "draft");
    EXPECT_THAT((std::array{cub->monsterEvoCost(0), cub->monsterEvoCost(1), cub->monsterEvoCost(2)}),
                ElementsAre(2520, 1680, 0));
}

TEST_F(Catalogue, QueriesTakeWildcardsAndAnExclusion) {
    EXPECT_EQ(MonsterManager::getMonstersWithRarityAndElement(-1, -1).size(), 24U);
    // Four rare species less the excluded one. The -1 works as a wildcard only in the combined
    // query: getMonstersWithRarity takes it literally and finds nothing.
    EXPECT_EQ(MonsterManager::getMonstersWithRarityAndElement(kRare, -1, species(kRare)->id).size(), 3U);
    EXPECT_EQ(MonsterManager::getMonstersWithElement(kFlora).size(), 6U);
    EXPECT_TRUE(MonsterManager::getMonstersWithRarity(-1).empty());
    EXPECT_FALSE(MonsterManager::getTagByID(7));
}

TEST_F(Catalogue, GroupsFlattenInReverseAndEmptyOnesVanish) {
    auto skills = MonsterManager::idsToSkills({kHollow, kNested, 98, kSharp});
    MonsterManager::flattenSkills(skills);
    // The nested group opens from its end: counter, sweep, then sharp. The plain sharp that
    // followed the group still comes last, so the list as a whole is not reversed. The hollow
    // group and the unknown 98 leave no entry, and the double sharp is kept.
    EXPECT_THAT(idsOf(skills), ElementsAre(kCounter, kSweep, kSharp, kSharp));
}

TEST_F(Rarities, TheOrderComesFromTheNamesAndStopsAtItsEnds) {
    EXPECT_THAT(MonsterRarityManager::getAllIds(), ElementsAre(6, 5, 4, 3, 2, 1));
    EXPECT_THAT(MonsterRarityManager::getAllIdsInOrder(), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(MonsterRarityManager::getRarerId(kRare), kElite);
    EXPECT_EQ(MonsterRarityManager::getRarerId(kLegendary), kLegendary);
    EXPECT_EQ(MonsterRarityManager::getLessRareId(kCommon), kCommon);
    // Compares by rank and takes the translated names, not the lower-case keys of the records.
    // Five ranks lie between the two, and the sign is negative when the first is the less rare.
    EXPECT_EQ(MonsterRarityManager::rarityCompare("Common", "Legendary"), -5);
    EXPECT_EQ(MonsterRarityManager::getRarityByNameCaseless("EPIC")->m_Id, kEpic);
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(77), -1);
}

TEST_F(Rarities, BreedingCapsAreInterpolatedAndLimitTheHighestRarity) {
    rarity(kRare)->m_BreedingCapsByPlayerLevel = {{1, 0}, {10, 50}, {20, 150}};
    // At level 5 the cap is 4/9 of the way from 0 to 50, and at 12 it is 50 + 100 * 2 / 10 = 70.
    // At 19 the line would reach 140 but is held to 100, while the last entry's 150 is returned as
    // it stands from level 20 on.
    const std::map<int, double> capByLevel{{0, 0}, {1, 0}, {5, 200.0 / 9}, {12, 70}, {19, 100}, {20, 150}, {30, 150}};
    for (const auto& [level, cap] : capByLevel)
        EXPECT_NEAR(rarity(kRare)->getBreedingCapAtPlayerLevel(level), cap, 1e-9) << level;

    EXPECT_FALSE(MonsterRarityManager::getHighestRarityByPlayerLevel(0));
    // The search climbs from common and stops at the first rarity without a cap above 0. At level
    // 1 that is rare, so the rarities beyond it are not reached although their own caps are 100.
    // At level 2 rare has about 5.6 and the way to legendary is open.
    EXPECT_EQ(MonsterRarityManager::getHighestRarityByPlayerLevel(1)->m_Id, kUncommon);
    EXPECT_EQ(MonsterRarityManager::getHighestRarityByPlayerLevel(2)->m_Id, kLegendary);
}

TEST_F(Rarities, OffspringWeightsMoveWithTheSquareOfTheLevel) {
    rarity(kCommon)->m_OffspringRarityWeightsAtMaxLevel = {{kRare, 100}};
    EXPECT_THAT(rarity(kCommon)->getOffspringRarityWeightsAtLevel(1, 25), ElementsAre(Pair(kCommon, 100)));
    // Level 13 of 25 is half the way, 12 / 24, and its square moves a quarter of the weight to
    // rare. At level 1 nothing has moved, and rare is left out of the map instead of being listed
    // with 0.
    EXPECT_THAT(rarity(kCommon)->getOffspringRarityWeightsAtLevel(13, 25),
                ElementsAre(Pair(kCommon, 75), Pair(kRare, 25)));
}

}  // namespace
}  // namespace driftkin::test
