// The packed trials: every challenge of every ladder can be fought, and its enemies are as the data says.

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class TrialContent : public test::RulesTest {};

// A slot list keeps its empty places as null refs, so its size says nothing about how many enemies
// there are; this counts the filled ones.
int enemiesIn(const std::vector<Ref<Monster>>& slots) {
    return static_cast<int>(std::ranges::count_if(slots, [](const Ref<Monster>& monster) { return bool(monster); }));
}

TEST_F(TrialContent, EveryLadderListsChallengesWhoseEnemiesCanBeBuiltOnBothDifficulties) {
    const std::vector<Ref<TournamentTag>> ladders = ChallengeManager::getTournamets();
    ASSERT_FALSE(ladders.empty());
    for (const Ref<TournamentTag>& ladder : ladders) {
        SCOPED_TRACE(ladder->id);
        ASSERT_TRUE(MonsterRarityManager::getRarity(ladder->m_Rarity)) << "the ladder names a rarity";
        for (const int id : ladder->m_ChallengeList) {
            SCOPED_TRACE(id);
            const Ref<ChallengeTag> challenge = ChallengeManager::getChallenge(id);
            ASSERT_TRUE(challenge);
            // The lookup goes from the challenge back to a ladder, so an id listed by two ladders
            // would fail here for one of them.
            EXPECT_EQ(ChallengeManager::getTournamentFromChallenge(*challenge), ladder);
            // The player has beaten nothing yet, so no reward is held back as already claimed.
            EXPECT_FALSE(ChallengeManager::getRewardsForDifficulty(*challenge, 1).empty());
            EXPECT_FALSE(ChallengeManager::getRewardsForDifficulty(*challenge, 2).empty());
            // A mirror challenge takes its enemies from the player's own party, so there is no
            // spawn list to compare with.
            if (ChallengeManager::isChallengeMirrorParty(*challenge)) continue;
            for (const int difficulty : {1, 2}) {
                const auto enemies = ChallengeManager::createMonstersFromBattleTag(*challenge, player(), difficulty);
                // The list has one entry per battle slot whatever the challenge spawns: three
                // spawns give three enemies and three nulls.
                ASSERT_EQ(enemies.size(), 6U);
                // Each difficulty has its own spawn list, and a spawn whose monster could not be
                // built would leave the count below short.
                const auto& spawns = difficulty == 1 ? challenge->m_SpawnInfo : challenge->m_HardSpawnInfo;
                EXPECT_EQ(enemiesIn(enemies), std::ssize(spawns));
                for (const Ref<Monster>& enemy : enemies)
                    if (enemy) EXPECT_EQ(enemy->tag->getRarityId(), ladder->m_Rarity);
            }
        }
    }
}

TEST_F(TrialContent, TheCommonTrialsOpenToSixCommonBeastsAtTheTopLevel) {
    const Ref<TournamentTag> common = ChallengeManager::getTournamets().front();
    const Ref<MonsterTag> species = MonsterManager::tagsArray.at(0);
    // The beasts added below count towards the ladder through their rarity, so the first species
    // must share it with the first ladder.
    ASSERT_EQ(species->getRarityId(), common->m_Rarity);
    // Five beasts are one too few; the sixth, added after the first check, opens the ladder.
    for (int i = 0; i < 5; ++i) addPet(25, species->id);
    EXPECT_FALSE(ChallengeManager::canPlayTournament(*common));
    addPet(25, species->id);
    EXPECT_TRUE(ChallengeManager::canPlayTournament(*common));
    const Ref<ChallengeTag> first = ChallengeManager::getChallenge(common->m_ChallengeList.front());
    EXPECT_TRUE(ChallengeManager::canBattleChallenge(*first));
}

}  // namespace
}  // namespace driftkin
