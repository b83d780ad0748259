/*
 * Keeps the battle state that beasts and chests share: one skill list with the bonus skills in
 * front, cooldowns stored as ready ticks, and a status list in order of arrival. A new status
 * passes through newStatusEffect() to the virtual addStatus(), and the removals by time, count or
 * type end in the virtual removeStatus(), so a subclass can react to both. Totals are worked out
 * from the current list when asked for, so no stored figure goes stale when a status comes or
 * goes. The clock and the ability block come from the simulation; without one, time is 0 and
 * nothing is blocked.
 */
#include "game/battle/entities/BattleEntity.h"

#include "game/battle/entities/BattleStatusEffect.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "managers/beasts/MonsterModShape.h"

namespace driftkin {

// The status list is cleared directly, so removeStatus() does not run and a subclass must reset
// whatever its statuses had changed. m_Triggers keeps its bits: forEachSkill() still compares each
// rule's trigger, so a leftover bit costs a scan and nothing more.
void BattleEntity::restart() {
    m_StatusEffects.clear();
    m_SkillCooldown.clear();
    m_Active = true;
    m_Skills.erase(m_Skills.begin(), m_Skills.begin() + m_BonusSkillCount);
    m_BonusSkillCount = 0;
}

void BattleEntity::setSimulation(TimeActiveSimulation& simulation) {
    m_Simulation = simulation;
}

int BattleEntity::getBattleTime() const {
    return m_Simulation ? m_Simulation->getBattleTime() : 0;
}

// ---- Skills ----

bool BattleEntity::abilitiesBlocked() const {
    return m_Simulation && m_Simulation->blockAbilities(m_Side);
}

// Because bonus skills sit in front, a block just shortens the range that is read: of 2 bonus and
// 3 own skills, 5 are usable, or 2 under a block.
int BattleEntity::usableSkillCount() const {
    return abilitiesBlocked() ? m_BonusSkillCount : static_cast<int>(m_Skills.size());
}

void BattleEntity::insertSkill(int index, MonsterSkillVO& skill) {
    const Ref<SkillRule> rule = make<SkillRule>(skill);
    m_Skills.insert(m_Skills.begin() + index, rule);
    m_Triggers |= bitOf(rule->trigger);
}

void BattleEntity::addSkill(MonsterSkillVO& skill) {
    // The old count is the insert position: with 2 bonus and 3 own skills, the new one lands at
    // index 2 and the own skills move up to 3 to 5.
    insertSkill(m_BonusSkillCount++, skill);
}

void BattleEntity::setOwnSkills(const std::vector<Ref<MonsterSkillVO>>& skills) {
    // Cutting back to the bonus skills first makes a second call replace the own skills instead of
    // adding to them.
    m_Skills.resize(m_BonusSkillCount);
    for (const Ref<MonsterSkillVO>& skill : skills) insertSkill(static_cast<int>(m_Skills.size()), *skill);
}

std::vector<Ref<MonsterSkillVO>> BattleEntity::getSkillsByTriggerType(const std::string& type) const {
    std::vector<Ref<MonsterSkillVO>> skills;
    for (const Ref<SkillRule>& rule : std::span(m_Skills).first(usableSkillCount())) {
        if (rule->skill->m_Trigger && rule->skill->m_Trigger->m_Type == type) skills.push_back(rule->skill);
    }
    return skills;
}

Ref<MonsterModShape> BattleEntity::attackShapeBonus() const {
    for (int index = 0; index < m_BonusSkillCount; ++index) {
        if (Ref<MonsterModShape> shape = m_Skills[index]->attackShape()) return shape;
    }
    return nullptr;
}

void BattleEntity::setSkillCooldown(int skillId, int ticks) {
    // One entry per skill is kept, since skillCooldownReady() stops at the first match. Set at
    // tick 100 for 30 ticks, a skill is ready from tick 130.
    std::erase_if(m_SkillCooldown, [skillId](const Cooldown& cooldown) { return cooldown.skillId == skillId; });
    m_SkillCooldown.push_back({skillId, getBattleTime() + ticks});
}

bool BattleEntity::skillCooldownReady(int skillId) const {
    for (const Cooldown& cooldown : m_SkillCooldown) {
        if (cooldown.skillId == skillId) return getBattleTime() >= cooldown.readyTime;
    }
    return true;
}

// ---- The status list ----

void BattleEntity::newStatusEffect(BattleStatusEffect& effect) {
    if (effect.isNegative()) {
        // The virtual call lets a subclass undo the older status before the new one takes effect.
        if (BattleStatusEffect* older = negativeStatus(effect.getNegativeType())) removeStatus(*older);
    }
    effect.setTarget(*this);
    addStatus(effect);
}

void BattleEntity::addStatus(BattleStatusEffect& effect) {
    m_StatusEffects.emplace_back(effect);
}

void BattleEntity::removeStatus(BattleStatusEffect& effect) {
    const int index = statusIndex(effect);
    // The erase drops the list's reference, which may be the last, so `effect` must not be used
    // after it.
    if (index >= 0) m_StatusEffects.erase(m_StatusEffects.begin() + index);
}

int BattleEntity::statusIndex(const BattleStatusEffect& effect) const {
    const auto found = std::ranges::find(m_StatusEffects, &effect, &Ref<BattleStatusEffect>::get);
    return found == m_StatusEffects.end() ? -1 : static_cast<int>(found - m_StatusEffects.begin());
}

BattleStatusEffect* BattleEntity::negativeStatus(int negativeType) const {
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) {
        if (status->isNegative() && status->getNegativeType() == negativeType) return status.get();
    }
    return nullptr;
}

bool BattleEntity::hasStatusEffectType(int statusTypeId) const {
    return std::ranges::any_of(m_StatusEffects, [=](const auto& status) { return status->isType(statusTypeId); });
}

// After a removal the next status slides into the same index, so the index advances only past a
// status that stays. An override of removeStatus() must therefore take the status off the list, or
// this loop would not end.
template <class Test>
void BattleEntity::removeStatusesIf(const Test& ends) {
    for (std::size_t index = 0; index < m_StatusEffects.size();) {
        BattleStatusEffect& status = *m_StatusEffects[index];
        if (ends(status)) {
            removeStatus(status);
        } else {
            ++index;
        }
    }
}

void BattleEntity::removeStatusEffectAtTime(int time) {
    removeStatusesIf([=](const BattleStatusEffect& status) { return status.removeAtTime(time); });
}

void BattleEntity::removeStatusEffectOnDamage() {
    removeStatusesIf([](const BattleStatusEffect& status) { return status.removeOnDamage(); });
}

void BattleEntity::removeStatusEffectOnTurn(int turn) {
    removeStatusesIf([=](const BattleStatusEffect& status) { return status.removeAtTurn(turn); });
}

void BattleEntity::removeStatusEffectOnHeal(int count) {
    removeStatusesIf([=](const BattleStatusEffect& status) { return status.removeAtHeal(count); });
}

void BattleEntity::removeStatusEffectOnHit(int count) {
    removeStatusesIf([=](const BattleStatusEffect& status) { return status.removeAtHit(count); });
}

void BattleEntity::removeStatusEffectByType(int statusTypeId) {
    removeStatusesIf([=](const BattleStatusEffect& status) { return status.isType(statusTypeId); });
}

// ---- What the statuses come to ----

int BattleEntity::getPerTimeDamage(int time) {
    double damage = 0;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) damage += status->getTimeDamage(asTarget(), time);
    // Fractions are summed before the one conversion, so two statuses of 0.5 come to 1.
    return toInt(damage);
}

int BattleEntity::getPerTimeHeal(int time) {
    double heal = 0;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) heal += status->getTimeHeal(asTarget(), time);
    return toInt(heal);
}

int BattleEntity::getPerTurnDamage() const {
    double damage = 0;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) {
        // Relies on the target that newStatusEffect() sets before the status is listed.
        damage += status->getPerTurnDamage(status->getTarget()->asTarget());
    }
    return toInt(damage);
}

bool BattleEntity::isAtbFrozen() const {
    return std::ranges::any_of(m_StatusEffects, [](const auto& status) { return status->isFreezeStatus(); });
}

// The product scales the attack period, so below 1 is faster: 0.5 and 1.5 together give 0.75.
double BattleEntity::getSpeedInc() const {
    double factor = 1;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) factor *= status->getSpeedInc();
    return factor;
}

double BattleEntity::getStatusEffectStatBonus(int stat) const {
    double bonus = 0;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) bonus += status->getStatBonus(stat);
    return bonus;
}

double BattleEntity::getStatusEffectHealMult() const {
    double factor = 1;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) factor *= status->getHealMult();
    return factor;
}

double BattleEntity::getStatusEffectDamageMult() const {
    double factor = 1;
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) factor *= status->getDamageMult();
    return factor;
}

std::string BattleEntity::getNegativeEffectIcon(int negativeType) const {
    const BattleStatusEffect* status = negativeStatus(negativeType);
    return status ? status->getIconFilename() : "";
}

// The oldest status that has a tint decides the colour.
std::uint32_t BattleEntity::getStatusColor() const {
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) {
        if (const std::uint32_t tint = status->getTint(); tint != MonsterStatusTypeVO::kNoTint) return tint;
    }
    return MonsterStatusTypeVO::kNoTint;
}

std::string BattleEntity::getStatusEffect() const {
    for (const Ref<BattleStatusEffect>& status : m_StatusEffects) {
        if (std::string file = status->getEffect(); !file.empty()) return file;
    }
    return {};
}

}  // namespace driftkin
