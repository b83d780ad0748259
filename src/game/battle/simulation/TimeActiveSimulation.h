#pragma once

#include <list>

#include "game/battle/StartBattleActionVO.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/SimulationLayout.h"

namespace driftkin {

class Rand;

/// A battle that runs in ticks. Who attacks whom is decided outside: by the AIs, the player or a record.
/// The order of its steps and of its draws is part of the format of a battle record.
class TimeActiveSimulation : public SimulationLayout {
public:
    static constexpr int kSpeedLunarFrenzy = 3;
    static constexpr int kSpeedLunarFrenzyInc = 1;
    /// Ticks between the blows of one attacker.
    static constexpr int kMultiAttackDelay = 3;
    /// Ticks that a blow is under way.
    static constexpr int kAttackTime = 5;
    /// Ticks that a chest stays open, before tuning.
    static constexpr int kTreasureActiveTime = 450;

    /// In the order of the item bar.
    std::vector<Ref<BattleItem>> m_UsableItems;
    /// By item id, the tick from which that kind may be used again.
    std::map<int, int> m_ItemCooldowns;
    /// Ticks per frame.
    int m_Speed = 1;
    /// The speed that the player chose, which a lunar frenzy leaves alone.
    int m_LastSpeed = 1;

    /// Used items stay used.
    void restart() override;

    // Time

    /// One frame; nothing while the game is in the background.
    void update();
    /// One frame in which the battle stands still: only the continuous time runs, as in a pause, so that what the
    /// view animates by it (popups, shakes) finishes while a script waits for the player.
    void updateHeld();
    /// One tick.
    virtual void updateInternal();
    int getBattleTime() const { return m_BattleTime; }
    /// Also counts before the start, in a pause and after the end.
    int getContinuousTime() const { return m_ContinuousTime; }
    void setBattleSpeed(int speed) { m_Speed = m_LastSpeed = speed; }
    int getBattleSpeed() const { return m_Speed; }
    int getVictoryTimeInMilliseconds() const;

    // The course of the battle

    void setStartActions(std::vector<Ref<StartBattleActionVO>> actions) { m_StartActions = std::move(actions); }
    bool blockAbilities(int side) const { return hasStartAction(StartBattleActionVO::kTypeNoAbilities, side); }
    bool blockAttackingElementDamage(int side) const {
        return hasStartAction(StartBattleActionVO::kTypeNoAttackingElementBonus, side);
    }
    virtual void startBattle();
    /// Staggers the first attacks, fastest beasts first.
    void setMonsterStartTimes();
    void setVictoryTime();
    /// After a victory, speeds the battle up while a chest is still open.
    virtual void startLunarFrenzy();
    virtual void endBattle();

    bool isBattleStarted() const { return m_Started; }
    virtual bool isBattlePaused() { return false; }
    bool isLunarFrenzy() const { return m_LunarFrenzy; }
    bool isVictory() const { return m_VictoryTime != 0; }
    bool isBattleEnded() const { return m_Ended; }

    // Attacks

    /// A beast's regular attack. Refused unless both are there and the attacker is active and ready.
    virtual bool startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* defender);
    /// Schedules the blows without any test.
    void startAttack(IBattleAttacker& attacker, IBattleTarget& defender);
    /// The blows that an attack would make. The list must not outlive the simulation.
    std::pmr::vector<BattleAttackInfo> getAttackInfo(IBattleAttacker& attacker, IBattleTarget& defender);
    /// Damage that lands at once; a status has no attacker.
    void startDamage(IBattleAttacker* attacker, IBattleTarget& defender, double damage);
    void applyBlockSkills(BattleEntity* attacker, BattleEntity& blocker);
    /// Recycled storage for blows and their skills, so that fighting does not go to the heap.
    std::pmr::memory_resource* blowMemory() { return &m_BlowMemory; }

    // Items

    void addItem(BattleItem& item);
    /// The ticks left to wait.
    int getItemCooldown(const BattleItem& item) const;
    virtual bool canUseItem(const BattleItem& item) const;
    /// Uses the item up, even when its skill's conditions fail.
    virtual bool useItem(BattleItem& item, BattleEntity& target);

    // Changes to the grid, which here also raise skills and keep time

    bool addEntity(BattleEntity& entity) override;
    bool applyHeal(IBattleTarget& target, double heal) override;
    bool applyRevive(IBattleTarget& target, double health) override;
    Ref<BattleStatusEffect> applyStatusEffect(BattleEntity* target, int statusId) override;

protected:
    Ref<BattleTreasure> addTreasure(int side, int row, BattleTreasureSource& source) override;
    bool hasItem(const BattleItem& item) const;
    bool isRunning() { return m_Started && !m_Ended && !isBattlePaused(); }

    std::vector<Ref<StartBattleActionVO>> m_StartActions;

private:
    using Blows = std::pmr::list<BattleAttackInfo>;

    bool hasStartAction(int type, int side) const;
    void applyStartAction(const StartBattleActionVO& action, Rand& picks);
    void holdFrozenTimers();
    void updateEntity(BattleEntity& entity);
    void updateTreasures();
    void checkOutcome();

    void raiseSkill(SkillRule& rule, BattleEntity& owner, BattleEntity* ally, BattleEntity& target);
    void raiseAgainstOtherSide(SkillTrigger trigger);
    void raiseEntityStartSkills();

    void startAttackInternal(BattleAttackInfo&& blow);
    /// Takes the blow out of the pending list.
    void fireAttack(Blows::iterator blow);
    void handleAttack(BattleAttackInfo& blow);
    void updateAttacks();

    int m_ContinuousTime = 0;
    int m_BattleTime = 0;
    /// 0 until the enemy has no beast left.
    int m_VictoryTime = 0;
    bool m_Started = false;
    bool m_Ended = false;
    bool m_LunarFrenzy = false;

    std::pmr::unsynchronized_pool_resource m_BlowMemory;
    Blows m_PendingAttacks{&m_BlowMemory};
    Blows m_ActiveAttacks{&m_BlowMemory};
};

}  // namespace driftkin
