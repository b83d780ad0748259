#pragma once

#include "game/battle/simulation/BattleAI.h"
#include "game/battle/simulation/TimeActiveSimulation.h"

namespace driftkin {

class BattleRecordData;
class Player;

/// The simulation of a battle that the player fights: it has both AIs, takes orders and writes the record.
class PlayerControlledSimulation : public TimeActiveSimulation {
public:
    explicit PlayerControlledSimulation(int backgroundId);
    void start() override;
    /// Starts a new record. What the report has gathered stays.
    void restart() override;

    void setEnemyDifficulty(int difficulty) { m_EnemyAi.setDifficulty(difficulty); }
    int getEnemyDifficulty() const { return m_EnemyAi.getDifficulty(); }
    /// How well the player's beasts choose their blows when they fight on their own.
    void setPlayerDifficulty(int difficulty) { m_PlayerAi.setDifficulty(difficulty); }
    int getPlayerDifficulty() const { return m_PlayerAi.getDifficulty(); }
    Ref<BattleRecordData> getRecord() const { return m_Record; }
    /// The `BattleReportStats` bits.
    std::uint32_t report(const Player& player);

    // Orders. A beast attacks its target as soon as it is ready.

    void setPlayerAttack(IBattleAttacker* attacker, IBattleTarget* defender);
    /// For all of the player's beasts.
    void setPlayerTarget(IBattleTarget* defender);
    IBattleTarget* getPlayerTarget(const IBattleAttacker& attacker) const { return m_PlayerAi.getTarget(attacker); }
    void setPlayerAutoAttack(bool enabled);

    // Total control: the battle holds while a beast of the player's is ready, has no target and has not been passed.

    void setPlayerPauseIfAttackersWaiting(bool enabled) { m_PauseIfAttackersWaiting = enabled; }
    bool isBattlePaused() override;
    void breakPause() { playerPassesForAllReadyAttackers(); }
    void playerPassesForAllReadyAttackers();
    bool isBattleAttackerPassing(const IBattleAttacker& attacker) const;

    void updateInternal() override;
    void startBattle() override;
    void startLunarFrenzy() override;
    void endBattle() override;
    void setLunarJackAmount(int side, BattleTreasureSource& source) override;
    bool startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* defender) override;
    bool canUseItem(const BattleItem& item) const override;
    bool useItem(BattleItem& item, BattleEntity& target) override;

protected:
    bool checkTargetDead(IBattleTarget& target) override;

private:
    void startRecord();
    bool everyBeastAttacked() const;

    PlayerAI m_PlayerAi;
    BattleAI m_EnemyAi;
    Ref<BattleRecordData> m_Record;
    int m_BackgroundId;
    bool m_AutoAttack = false;
    bool m_PauseIfAttackersWaiting = false;
    std::uint32_t m_SimpleBattleStats = 0;

    // A bit for each of the player's slots.
    std::uint32_t m_AttackerTargetBitset = 0;
    std::uint32_t m_AttackersReady = 0;
    std::uint32_t m_AttackersPassing = 0;
};

}  // namespace driftkin
