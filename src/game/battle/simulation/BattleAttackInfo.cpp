/*
 * Works out the damage of one blow and runs the skills around it. Skills gathered from the
 * attacker, the defender and their sides test themselves against the blow, and those that pass are
 * queued in it. `applyAttack` drives the rest: it settles the damage, then applies due skills
 * before the damage, after it, and once more after the last triggers.
 */
#include "game/battle/simulation/BattleAttackInfo.h"

#include "game/battle/simulation/TimeActiveSimulation.h"
#include "managers/battle/CombatManager.h"
#include "managers/battle/ElementManager.h"

namespace driftkin {

BattleAttackInfo::BattleAttackInfo(TimeActiveSimulation& simulation)
    : m_Simulation(&simulation), m_PendingSkills(simulation.blowMemory()) {}

void BattleAttackInfo::setDamage(double amount) {
    m_BaseDamage = amount;
    m_Calculated = true;
}

void BattleAttackInfo::calculateInfo() {
    const IBattleAttacker* attacker = getAttacker();
    // A status has no attacker and must bring its damage through `setDamage`; otherwise it stays
    // not a number.
    if (m_Calculated || !attacker) return;
    const IBattleTarget& defender = getDefender();
    const double attack = attacker->getAttack() + attacker->getBonusAttackFromElement(defender.getElementId());
    const double defense = defender.getDefense() + defender.getBonusDefenseFromElement(attacker->getElementId());
    setDamage(CombatManager::calculateBaseDamage(attack, defense));
}

void BattleAttackInfo::adjustBaseDamage(double delta) {
    // The change is divided by the modifier because `getBaseDamage` multiplies it back: base 100
    // at modifier 0.5 reads 50, and a delta of -20 lowers the base to 60, which reads 30.
    if (m_Calculated && m_DamageMod != 0) m_BaseDamage = std::max(0.0, m_BaseDamage + delta / m_DamageMod);
}

double BattleAttackInfo::elementMod() const {
    if (!m_Attacker || m_Simulation->blockAttackingElementDamage(m_Attacker->getSide())) {
        return ElementManager::kDamageNormal;
    }
    return ElementManager::getElementMultiplier(getAttacker()->getElementId(), getDefender().getElementId());
}

void BattleAttackInfo::applyPendingSkills(int stage) {
    for (std::size_t index = 0; index < m_PendingSkills.size();) {
        if (!m_PendingSkills[index].isReady(stage)) {
            ++index;
            continue;
        }
        // The skill leaves the queue before it runs, so it does not depend on the vector staying
        // as it is. The index stays put, since the next skill slides into the gap.
        BattleSkill skill = std::move(m_PendingSkills[index]);
        m_PendingSkills.erase(m_PendingSkills.begin() + index);
        m_Simulation->applySkill(skill);
    }
}

void BattleAttackInfo::applyAttack() {
    checkTakeDamageSkill();
    calculateInfo();
    applyPendingSkills(MonsterSkillVO::kTimingPreDamage);
    m_Simulation->applyDamage(*this);
    applyPendingSkills(MonsterSkillVO::kTimingPostDamage);

    checkPostAttackSkill();
    checkPostDefendSkill();
    checkPostAllyDefendSkill();
    checkPostTakeDamageSkill();
    applyPendingSkills(MonsterSkillVO::kTimingFinal);
}

void BattleAttackInfo::gatherFrom(BattleEntity* owner, SkillTrigger trigger) {
    if (!owner || !BattleSkill::isValidTarget(*m_Defender)) return;
    owner->forEachSkill(trigger, [&](SkillRule& rule) {
        BattleSkill skill(*m_Simulation);
        skill.init(rule, *owner);
        // A skill that passes copies itself into the queue, so this local one may end here.
        skill.setAttack(*this);
    });
}

void BattleAttackInfo::gatherFromSideOf(BattleEntity* member, SkillTrigger trigger) {
    if (!member) return;
    for (BattleEntity* ally : m_Simulation->getActiveEntities(member->getSide())) gatherFrom(ally, trigger);
}

}  // namespace driftkin
