#pragma once

#include "game/battle/simulation/BattleAttackInfo.h"

namespace driftkin {

/// Chooses which ready beast of one side attacks whom, and when. Its draws are unseeded: a record keeps its moves.
class BattleAI {
public:
    static constexpr int kDifficultyNothing = 0;
    static constexpr int kDifficultyEasy = 20;
    static constexpr int kDifficultyMedium = 50;
    static constexpr int kDifficultyHard = 70;
    static constexpr int kDifficultyAutoBattle = 65;
    static constexpr int kDifficultyPvpDefense = 75;
    static constexpr int kDifficultyBest = 100;

    // Delays in ticks at the lowest difficulty; they shrink to nothing at the highest.
    static constexpr int kTimeFirstMove = 30;
    static constexpr int kTimeThink = 12;
    static constexpr int kTimeAttack = 0;
    /// A draw above this skips a think.
    static constexpr double kForgetChance = 0.9;

    // Weights on the damage of a possible hit
    static constexpr double kMultElementStrong = 2;
    static constexpr double kMultElementNormal = 1.2;
    static constexpr double kMultKill = 5;

    BattleAI(TimeActiveSimulation& simulation, int mySide, int enemySide);
    virtual ~BattleAI() = default;
    void restart();

    /// Each call also puts off the first move.
    void setDifficulty(int difficulty);
    int getDifficulty() const { return m_Difficulty; }
    double difficultyPercent() const;
    /// Once in each running tick.
    virtual void update();

protected:
    void adjustActionTime(int baseTicks);
    void scheduleNextThink();
    BattleList<IBattleAttacker> readyAttackers() const;
    bool canBeHit(IBattleTarget& target) const;

    TimeActiveSimulation& m_Simulation;
    int m_MySide;
    int m_EnemySide;
    int m_NextActionTime = 0;

private:
    struct AttackResult {
        double m_Score;
        IBattleAttacker* m_Attacker;
        IBattleTarget* m_Target;
    };

    int delay(int baseTicks) const;
    void carryOutPlan();
    std::optional<AttackResult> chooseAttack(const BattleList<IBattleAttacker>& attackers);
    double score(IBattleAttacker& attacker, IBattleTarget& target) const;
    AttackResult pickByDifficulty() const;

    int m_Difficulty = 0;
    std::optional<BattleAttackInfo> m_PendingAttack;
    /// Lowest score first. Kept between thinks for its storage.
    std::vector<AttackResult> m_AttackResults;
};

/// Carries out the player's orders, and fights by itself when allowed to.
class PlayerAI final : public BattleAI {
public:
    PlayerAI(TimeActiveSimulation& simulation, int mySide, int enemySide);

    /// Does nothing unless both are there and on different sides.
    void setTarget(IBattleAttacker* attacker, IBattleTarget* target);
    IBattleTarget* getTarget(const IBattleAttacker& attacker) const { return attacker.getTarget(); }
    /// Whether it has a target that can still be hit; one that cannot is dropped.
    bool checkTarget(IBattleAttacker& attacker);
    void checkAllTargets();
    void setRandomAttacks(bool enabled) { m_RandomAttacks = enabled; }
    void update() override;

private:
    bool m_RandomAttacks = true;
};

}  // namespace driftkin
