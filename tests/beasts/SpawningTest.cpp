/*
 * Checks how MonsterManager turns spawn records into beasts, how it picks a species for breeding,
 * and how it totals a party. The spawning helpers form a chain: `fixed` makes a record with one
 * possible level, `spawn` sends a list of records through createMonstersFromSpawnInfos without a
 * player, and `spawnWithPower` does both for a single record with a power target. The tests edit
 * the species tags directly before they ask for a result.
 */
#include "beasts/BeastTest.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin::test {
namespace {

class Spawning : public BeastTest {
protected:
    static Ref<SpawnInfoVO> fixed(int id, int level, ValueMap more = {}) {
        return record<SpawnInfoVO>(more.set("m_MonsterId", id).set("m_MinLevel", level).set("m_MaxLevel", level));
    }

    static std::vector<Ref<Monster>> spawn(const std::vector<Ref<SpawnInfoVO>>& spawns) {
        Rand rand(1);
        return MonsterManager::createMonstersFromSpawnInfos(spawns, nullptr, &rand, false);
    }

    static Ref<Monster> spawnWithPower(int power) {
        return spawn({fixed(species(kCommon)->id, 20, {{"m_DesiredPower", power}})}).at(0);
    }
};

TEST_F(Spawning, ScarcityWeighsThePick) {
    // A scarcity of -1 takes the aquatic species out of the draw, and terra is excluded by id. The
    // expected 400 of 2000 fits weights of 1/4 for flora against 1 for the other species left:
    // 0.25 / 1.25 = 1/5.
    species(kRare, kAquatic)->m_BreedingScarcity = -1;
    species(kRare, kFlora)->m_BreedingScarcity = 4;
    std::map<int, int> picks;
    for (int i = 0; i < 2000; ++i)
        ++picks[MonsterManager::rollBreedingMonsterWithRarityAndElement(kRare, -1, speciesId(kRare, kTerra))
                    ->elementId];
    EXPECT_EQ(picks.size(), 2U);
    EXPECT_NEAR(picks[kFlora], 400, 70);
    EXPECT_THROW(MonsterManager::rollBreedingMonsterWithRarityAndElement(kRare, kAquatic), std::runtime_error);
}

TEST_F(Spawning, TheOnlyCandidateIsPickedThoughExcluded) {
    EXPECT_EQ(MonsterManager::rollBreedingMonsterWithRarityAndElement(kRare, kFlame, species(kRare)->id),
              species(kRare));
}

TEST_F(Spawning, APartyKeepsItsGapsAndItsBeastsReachTheirStage) {
    const int id = species(kCommon)->id;
    const auto party =
        spawn({fixed(id, 5, {{"m_StatBoost", 3}}), fixed(7, 1), fixed(id, 21), fixed(id, 1, {{"m_SpawnType", 2}})});
    // Four records give three entries: the one with id 7 leaves a null in its place, while the
    // dynamic one without a player adds nothing but an error.
    ASSERT_EQ(party.size(), 3U);
    EXPECT_EQ(party[0]->getStat(MobyTag::kStatAttack, true), 121);
    EXPECT_EQ(party[0]->defensei(), 62);
    EXPECT_FALSE(party[1]);
    EXPECT_EQ(party[2]->getEvolutionStage(), 2);
    EXPECT_FALSE(party[2]->hasUndeterminedEvolutionSkillOption());
    EXPECT_THAT(reportedErrors(), testing::ElementsAre("A player is required for kSpawnTypeDynamic"));
}

TEST_F(Spawning, ADynamicSpawnForAPlayerWithoutAPartyMakesNoBeast) {
    SaveDataManager::init();
    const auto player = make<Player>(PlayerOptions{.loadBlobData = false});
    ASSERT_EQ(player->getNumPetsInParty(), 0);
    const auto dynamic = fixed(species(kCommon)->id, 1, {{"m_SpawnType", 2}});
    Rand rand(1);
    EXPECT_FALSE(MonsterManager::getMonsterTagFromSpawnInfo(*dynamic, player, 0, nullptr, &rand));
    // With a player, the dynamic record that makes no beast still takes index 0, so the second
    // record's beast is at 1.
    EXPECT_TRUE(
        MonsterManager::createMonstersFromSpawnInfos({dynamic, fixed(species(kRare)->id, 3)}, player, &rand, false)
            .at(1));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(Spawning, APowerTargetIsMetByLevelsAndThenByBoosts) {
    // The record asks for level 20, yet the target brings the beast down to 10.
    EXPECT_EQ(spawnWithPower(440)->level(), 10);

    const Ref<Monster> boosted = spawnWithPower(2000);
    EXPECT_EQ(boosted->level(), 25);
    EXPECT_GE(boosted->power(), 2000);

    // Without speed the power stays 0, so no level or boost can meet the target, and the search
    // still has to end.
    species(kCommon)->setStat(MobyTag::kStatSpeed, 0);
    EXPECT_EQ(spawnWithPower(2000)->power(), 0);
}

TEST_F(Spawning, PartyPowerGrowsWithThePartysSize) {
    const std::vector<Ref<Monster>> party{beast(10), nullptr, beast(10)};
    EXPECT_EQ(MonsterManager::calculatePartyPower(party), 1764);
    EXPECT_NEAR(MonsterManager::getExperienceFromMonsters(party), 59.397, 0.001);
}

}  // namespace
}  // namespace driftkin::test
