#pragma once

#include "game/battle/tutorial/BattleTutorial.h"

namespace driftkin {

/// The first campaign battle as a lesson: drag your beast onto an enemy, and later onto the chest.
class BattleTutorialOne : public BattleTutorial {
public:
    /// Simulation steps per frame once the battle has started.
    static constexpr int kBattleSpeed = 3;
    /// How much stronger every attack of the player's side is.
    static constexpr double kPlayerDamageMod = 5;

    // The texts, by stage
    static constexpr int kStageCharging = 1;
    static constexpr int kStageCharged = 3;
    static constexpr int kStageTreasure = 4;
    /// Before the first attack, while the beast still waits to be dragged onto an enemy.
    static constexpr int kStageDrag = 5;

    using BattleTutorial::BattleTutorial;
    void start() override;
    void destroy() override;
    void handleStartAttack(BattleAttackInfo& attack) override;

    int attackCount() const { return m_AttackCount; }
    int textStage() const { return m_TextStage; }

protected:
    void updateBattle() override;

private:
    void onBattleStarted();
    /// Holds the tutorial beast in the spotlight with the finger until it has a target.
    void updateDimAndDrag(bool hasTarget);
    void showStage(int stage);

    int m_AttackCount = 0;
    bool m_OneDestroyed = false;
};

}  // namespace driftkin
