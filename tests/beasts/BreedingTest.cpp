/*
 * Checks how a child's rarity and element are drawn from its parents, how long breeding takes, and
 * how eggs and crystals relate to their save records. The odds are compared as whole roll tables,
 * not by drawing many times, so the results do not depend on chance. Tests bend single rarity
 * records after SetUp has loaded them, and the managers work from the bent record at the next
 * call. The egg and crystal tests instead hold both the record and the object wrapped around it,
 * and look at one after changing the other.
 */
#include "beasts/BeastTest.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/saves/SaveDataManager.h"
#include "utils/RollTable.h"

namespace driftkin::test {
namespace {

using Chances = std::map<int, double>;

// Turns a roll table into a map from index to whole percent. Rounding lets 70 and 30 be compared
// exactly although the weights come from fractions such as 0.7.
Chances chancesOf(const RollTable& table) {
    Chances chances;
    for (const RollElemVO& row : table.getTable()) chances[row.index] = roundHalfUp(row.chance);
    return chances;
}

class Breeding : public BeastTest {
protected:
    // The player level is fixed at 5, where the fixture's caps of 100 from level 1 on hold nothing
    // back.
    static Chances childRarities(int one, int levelOne, int two, int levelTwo) {
        return chancesOf(
            BreedingManager::getChildRarityRollTableByTag(*species(one), *species(two), levelOne, levelTwo, 5));
    }

    static Ref<PlayerSaveData> newSave() {
        SaveDataManager::init();
        return make<PlayerSaveData>("7");
    }
};

TEST_F(Breeding, TheRarerOrElseTheHigherParentWeighsMore) {
    // The strong parent weighs 0.7. Rarity decides first, so the rare parent gets the 70 although
    // the common one is at level 25, and swapping the two changes nothing.
    EXPECT_EQ(childRarities(kRare, 1, kCommon, 25), (Chances{{kRare, 70}, {kCommon, 30}}));
    EXPECT_EQ(childRarities(kCommon, 25, kRare, 1), (Chances{{kRare, 70}, {kCommon, 30}}));

    // With equal rarities the level decides. The level 25 parent now breeds only uncommon and
    // takes 70, while the level 1 parent still uses its unchanged weights for 30.
    rarity(kCommon)->m_OffspringRarityWeightsAtMaxLevel = {{kUncommon, 100}};
    EXPECT_EQ(childRarities(kCommon, 25, kCommon, 1), (Chances{{kUncommon, 70}, {kCommon, 30}}));
    EXPECT_EQ(childRarities(kCommon, 1, kCommon, 25), (Chances{{kUncommon, 70}, {kCommon, 30}}));
}

TEST_F(Breeding, WeightAboveACapPassesDown) {
    // The legendary parent brings 70. A cap of 0 sends it all down to epic, epic keeps its 25, and
    // the remaining 45 lands on elite, whose cap is still 100. The 30 for common comes from the
    // other parent.
    rarity(kLegendary)->m_BreedingCapsByPlayerLevel = {{1, 0}};
    rarity(kEpic)->m_BreedingCapsByPlayerLevel = {{1, 25}};
    EXPECT_EQ(childRarities(kLegendary, 1, kCommon, 1), (Chances{{kEpic, 25}, {kElite, 45}, {kCommon, 30}}));
}

TEST_F(Breeding, ABarrenRarityStepsDownButNoFurtherThanCommon) {
    // A level 1 parent uses the weights for the lowest level, so emptying that map alone is enough
    // to make it barren.
    rarity(kRare)->m_OffspringRarityWeightsAtMinLevel.clear();
    EXPECT_EQ(childRarities(kRare, 1, kCommon, 1), (Chances{{kUncommon, 70}, {kCommon, 30}}));

    rarity(kUncommon)->m_OffspringRarityWeightsAtMinLevel.clear();
    // Now rare steps down to uncommon and on to common, which is empty too. The 70 and the other
    // parent's 30 both end up on common instead of being lost.
    rarity(kCommon)->m_OffspringRarityWeightsAtMinLevel.clear();
    EXPECT_EQ(childRarities(kRare, 1, kCommon, 1), (Chances{{kCommon, 100}}));
}

TEST_F(Breeding, AChildHasNeitherItsParentsElementsNorThoseThatBeatThem) {
    const Ref<MonsterTag> flame = species(kCommon, kFlame);
    // Flame itself is out, and so is aquatic, which beats it. The other two share the odds
    // equally.
    EXPECT_EQ(chancesOf(BreedingManager::getChildElementRollTable(*flame, *flame)),
              (Chances{{kFlora, 50}, {kTerra, 50}}));

    const auto parent = [](int element) {
        return record<SpawnInfoVO>({{"m_MonsterId", speciesId(kRare, element)}, {"m_MaxLevel", 1}});
    };
    // Flame rules out aquatic and itself, and flora rules out flame and itself, so terra is left
    // as the one possible element. Two rare parents give a rare child, which makes the species
    // certain.
    EXPECT_EQ(BreedingManager::getMonsterFromParents(*parent(kFlame), *parent(kFlora), 5), species(kRare, kTerra));
    // These two rule out all four elements.
    EXPECT_EQ(BreedingManager::getMonsterFromParents(*parent(kFlame), *parent(kTerra), 5)->rarityId, kRare);
}

TEST_F(Breeding, TakesTheMeanOfTheParentsTimes) {
    // One minute and two minutes average to 1.5 minutes, or 90 seconds.
    EXPECT_EQ(BreedingManager::getBreedingTimeSeconds(*species(kCommon), *species(kUncommon)), 90);
}

TEST_F(Breeding, AnEggLivesInItsRecordAndSellsForAtLeastOne) {
    const Ref<PlayerSaveData> save = newSave();
    const Ref<EggSaveData> stored = save->m_BattleEggQueue.add();
    const auto egg = make<EggDataVO>(stored);
    EXPECT_FALSE(egg->isValid());

    egg->setMonsterId(species(kCommon)->id);
    // A common beast's price of 1 times 0.3 would round to nothing, so the floor of 1 applies. A
    // legendary's 36 * 0.3 = 10.8 becomes 11.
    EXPECT_EQ(egg->calcSellValue(), 1);
    egg->setMonsterId(species(kLegendary)->id);
    EXPECT_EQ(egg->calcSellValue(), 11);
    EXPECT_EQ(stored->getMonsterId(), species(kLegendary)->id);
    egg->reset();
    EXPECT_EQ(stored->getMonsterId(), -1);
}

TEST_F(Breeding, ACrystalWritesThroughOnlyWhileBound) {
    const Ref<PlayerSaveData> save = newSave();
    const Ref<CrystalSaveData> stored = save->m_BattleCrystalQueue.add();
    stored->setDefense(4);
    const auto crystal = make<CrystalDataVO>(stored);
    crystal->setAttack(3);
    // 201 agrees with (2 * (3 + 4)) squared plus 5, from the tuned 2, 2 and 5. The defense of 4
    // was read from the record when the crystal was made.
    EXPECT_EQ(crystal->getSellValue(), 201);

    // Resetting a copy must leave the record it was made from alone. After the binding is cut, the
    // 9 stays in the crystal, the record keeps its 3, and the crystal keeps the values it already
    // had.
    CrystalDataVO::newCopyFromSaveData(*stored)->reset();
    crystal->setSaveData(nullptr);
    crystal->setAttack(9);
    EXPECT_EQ(stored->getAttack(), 3);
    EXPECT_EQ(crystal->getDefense(), 4);
}

// The snapshot is overwritten by the differences, so it can be used for one comparison only. A
// value one below the snapshot, 9 against 10, also reads (+1), and the coinage is left as it was.
TEST(StatSnapshot, BecomesTheGains) {
    const auto stats = make<PreviousPetStatsVO>(10, 10, 10, 10, 5, 100);
    stats->SubtractDifference(12, 9, 10, 10, 102.5);
    EXPECT_EQ(stats->getAttack() + stats->getDefense() + stats->getHealth() + stats->getPower(), "(+2)(+1)(+0)(+2.5)");
    EXPECT_EQ(stats->m_Coinage, 5);
}

}  // namespace
}  // namespace driftkin::test
