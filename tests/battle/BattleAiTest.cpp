// Who chooses the moves: the enemy's AI by its difficulty, and the player's automatic and total control.

#include <gmock/gmock.h>

#include "battle/SimulationFixture.h"
#include "platform/core/Random.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;

/// Lets a test ask for the AI's delays.
struct OpenAi : BattleAI {
    using BattleAI::adjustActionTime;
    using BattleAI::BattleAI;
    using BattleAI::m_NextActionTime;
};

TEST_F(Rules, TheAiDelaysShrinkWithItsDifficulty) {
    // For each difficulty, the think interval, the first-move delay and the attack delay when 0, 1 or 2 ticks are
    // added to the base.
    const std::pair<int, std::array<std::array<int, 3>, 3>> cases[] = {
        {0, {{{12, 13, 14}, {30, 31, 32}, {0, 1, 2}}}}, {20, {{{9, 10, 11}, {24, 24, 25}, {0, 0, 1}}}},
        {50, {{{6, 6, 7}, {15, 15, 16}, {0, 0, 1}}}},   {65, {{{4, 4, 4}, {10, 10, 11}, {0, 0, 0}}}},
        {70, {{{3, 3, 4}, {9, 9, 9}, {0, 0, 0}}}},      {75, {{{3, 3, 3}, {7, 7, 8}, {0, 0, 0}}}},
        {100, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    };
    const int bases[] = {BattleAI::kTimeThink, BattleAI::kTimeFirstMove, BattleAI::kTimeAttack};
    OpenAi ai(*sim, 2, 1);
    for (const auto& [difficulty, delays] : cases) {
        ai.setDifficulty(difficulty);
        for (int base = 0; base < 3; ++base) {
            std::set<int> added;
            for (std::uint64_t seed = 1; added.size() < 3; ++seed) {
                Random::seed(seed);
                const int jitter = static_cast<int>(Random::next() * 3);
                added.insert(jitter);
                Random::seed(seed);
                ai.m_NextActionTime = 0;
                ai.adjustActionTime(bases[base]);
                EXPECT_EQ(ai.m_NextActionTime, delays[base][jitter]) << difficulty << ", base " << bases[base];
            }
        }
    }
}

TEST_F(Rules, TheAiPicksByItsDifficulty) {
    for (const auto& [difficulty, position] : {std::pair{100, 1}, std::pair{0, 2}}) {
        const auto fought = make<PlayerControlledSimulation>(0);
        sim = fought;
        player(0);
        player(1, {.element = kIce});
        player(2, {.element = kLeaf});
        enemy(0, {.element = kFire});
        fought->setEnemyDifficulty(difficulty);
        runTo(220);
        ASSERT_EQ(fought->getRecord()->m_Attacks.size(), 1u);
        EXPECT_EQ(fought->getRecord()->m_Attacks[0]->m_DefenderPos, position);
    }
}

TEST_F(Rules, TheAiLeavesChestsForLastAndThenTakesTheOneThatShutsFirst) {
    const auto fought = make<PlayerControlledSimulation>(0);
    sim = fought;
    player(0, {.attack = 500});
    enemy(3);
    // The chest of the first row stays hidden behind the beast, and so opens and shuts later than the second's.
    fought->setLunarJackAmount(2, *make<BattleTreasureSource>(1000, 1 | 2 | 8));
    fought->setPlayerAutoAttack(true);
    runTo(300);
    std::vector<int> aims;
    for (const auto& move : fought->getRecord()->m_Attacks) {
        if (move->m_AttackerSide == 1) aims.push_back(move->m_DefenderPos);
    }
    EXPECT_THAT(aims, ElementsAre(3, 1));
}

TEST_F(Rules, TotalControlWaitsForAnOrderOrAPass) {
    const auto fought = make<PlayerControlledSimulation>(0);
    sim = fought;
    BattleMonster &beast = player(0), &foe = enemy(0, {.speed = 1});
    fought->setPlayerPauseIfAttackersWaiting(true);
    const auto frames = [&](int count) {
        while (count-- > 0) sim->updateInternal();
        return sim->getBattleTime();
    };
    sim->startBattle();
    EXPECT_EQ(frames(200), 121);
    fought->breakPause();
    EXPECT_EQ(frames(10), 131);
    fought->setPlayerAttack(&beast, &foe);
    EXPECT_EQ(frames(200), 132 + 121);
    EXPECT_EQ(foe.getHealth(), 85);
}

}  // namespace
}  // namespace driftkin::test
