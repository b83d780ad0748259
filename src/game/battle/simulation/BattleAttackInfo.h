#pragma once

#include <memory_resource>

#include "game/battle/simulation/BattleSkill.h"

namespace driftkin {

/// One blow on one defender: its damage, and the skills that it raises. There is no chance in the damage itself.
/// A copy can be read for as long as the simulation lives.
class BattleAttackInfo {
public:
    /// The tick after which it starts or, once started, lands.
    int m_AttackTime = 0;
    /// Starts as the falloff of the attack's shape; skills multiply it.
    double m_DamageMod = 1;

    explicit BattleAttackInfo(TimeActiveSimulation& simulation);

    /// Null for the damage of a status.
    void setAttacker(IBattleAttacker* attacker) { m_Attacker = attacker ? &attacker->entity() : nullptr; }
    IBattleAttacker* getAttacker() const { return m_Attacker ? m_Attacker->asAttacker() : nullptr; }
    void setDefender(IBattleTarget& defender) { m_Defender = defender.entity(); }
    IBattleTarget& getDefender() const { return *m_Defender->asTarget(); }

    // The damage is not a number until it has been set or calculated.

    void setDamage(double amount);
    /// Works the damage out from attack and defense, unless it is known already.
    void calculateInfo();
    bool isCalculated() const { return m_Calculated; }
    /// With the modifier, but without the elements.
    double getBaseDamage() const { return m_BaseDamage * m_DamageMod; }
    /// Changes `getBaseDamage` by that amount, but not below 0.
    void adjustBaseDamage(double delta);
    double elementMod() const;
    double getFinalDamage() const { return getBaseDamage() * elementMod(); }
    bool killShot() const { return getFinalDamage() >= getDefender().getHealth(); }
    double percentDamage() const { return getFinalDamage() / getDefender().getMaxHealth(); }

    void addSkill(const BattleSkill& skill) { m_PendingSkills.push_back(skill); }
    /// Applies the waiting skills that are due at the stage, in the order in which they joined.
    void applyPendingSkills(int stage);
    /// Deals the damage, with the skills before and after it.
    void applyAttack();

    // Each tests the skills of one trigger and keeps those that pass.

    void checkAttackSkill() { gatherFrom(m_Attacker.get(), SkillTrigger::kOnAttack); }
    void checkAllyAttackSkill() { gatherFromSideOf(m_Attacker.get(), SkillTrigger::kOnAllyAttack); }
    void checkDefendSkill() { gatherFrom(m_Defender.get(), SkillTrigger::kOnDefend); }
    void checkAllyDefendSkill() { gatherFromSideOf(m_Defender.get(), SkillTrigger::kOnAllyDefend); }
    void checkTakeDamageSkill() { gatherFrom(m_Defender.get(), SkillTrigger::kTakeDamage); }
    void checkPostAttackSkill() { gatherFrom(m_Attacker.get(), SkillTrigger::kPostAttack); }
    void checkPostDefendSkill() { gatherFrom(m_Defender.get(), SkillTrigger::kPostDefend); }
    void checkPostAllyDefendSkill() { gatherFromSideOf(m_Defender.get(), SkillTrigger::kPostAllyDefend); }
    void checkPostTakeDamageSkill() { gatherFrom(m_Defender.get(), SkillTrigger::kPostTakeDamage); }

private:
    void gatherFrom(BattleEntity* owner, SkillTrigger trigger);
    void gatherFromSideOf(BattleEntity* member, SkillTrigger trigger);

    TimeActiveSimulation* m_Simulation;
    Ref<BattleEntity> m_Attacker;
    Ref<BattleEntity> m_Defender;
    double m_BaseDamage = kNaN;
    /// They point back at this blow, so it must not move while any wait.
    std::pmr::vector<BattleSkill> m_PendingSkills;
    bool m_Calculated = false;
};

}  // namespace driftkin
