/*
 * Sorts a status definition's actions into lists, factors and flags once, in the constructor, and
 * afterwards answers what the status deals, heals or changes. The answers are plain numbers, and
 * applying them to the carrier is left to the caller. Asking for damage or heal over time also
 * moves a clock, so a repeated call can answer differently; the per-turn and stat sums only read.
 */
#include "game/battle/entities/BattleStatusEffect.h"

#include "engine/vo/FilenameTagVO.h"
#include "game/battle/entities/BattleEntity.h"
#include "managers/beasts/MonsterManager.h"

namespace driftkin {

namespace {

// A percentage is a fraction of maximum health: 0.05 on 200 gives 10. Without a target the value
// counts as a flat amount.
double amountOf(const MonsterStatusActionVO& action, const IBattleTarget* target) {
    return action.m_PercentBased && target ? target->getMaxHealth() * action.m_Value : action.m_Value;
}

}  // namespace

BattleStatusEffect::BattleStatusEffect(MonsterStatusVO& status) : m_Tag(status) {
    for (const Ref<MonsterStatusActionVO>& action : status.m_Actions) readAction(*action);
}

// Factors of one kind multiply, so 1.5 and 2 make 3, but only the first damage and the first heal
// over time are kept. An unknown type has no effect.
void BattleStatusEffect::readAction(const MonsterStatusActionVO& action) {
    using Action = MonsterStatusActionVO;
    const std::string_view type = action.m_Type;
    if (type == Action::kTypeStatChange) m_StatChanges.push_back(&action);
    if (type == Action::kTypeAtbSpeedChange) m_SpeedInc *= action.m_Value;
    if (type == Action::kTypeAtbFreeze) m_Freeze = true;
    if (type == Action::kTypeRemoveOnDamage) m_RemoveOnDamage = true;
    if (type == Action::kTypeDamagePerTurn) m_TurnDamages.push_back(&action);
    if (type == Action::kTypeDamagePerTime && !m_TimeDamage) m_TimeDamage = &action;
    if (type == Action::kTypeHealPerTime && !m_TimeHeal) m_TimeHeal = &action;
    if (type == Action::kTypeMultiplyHealing) m_HealMult *= action.m_Value;
    if (type == Action::kTypeMultiplyDamage) m_DamageMult *= action.m_Value;
}

void BattleStatusEffect::setTarget(BattleEntity& carrier) {
    m_Target = carrier;
}

bool BattleStatusEffect::isType(int statusTypeId) const {
    return std::ranges::find(m_Tag->m_Types, statusTypeId) != m_Tag->m_Types.end();
}

std::string BattleStatusEffect::getEffect() const {
    for (const int typeId : m_Tag->m_Types) {
        const Ref<MonsterStatusTypeVO> type = MonsterManager::getStatusType(typeId);
        if (type && type->m_Effect && type->m_Effect->isSet()) return type->m_Effect->getFilename();
    }
    return {};
}

std::uint32_t BattleStatusEffect::getTint() const {
    for (const int typeId : m_Tag->m_Types) {
        const Ref<MonsterStatusTypeVO> type = MonsterManager::getStatusType(typeId);
        if (type && type->m_Tint != MonsterStatusTypeVO::kNoTint) return type->m_Tint;
    }
    return MonsterStatusTypeVO::kNoTint;
}

std::string BattleStatusEffect::getIconFilename() const {
    return FilenameTagVO::pathOf(m_Tag->m_StatusIcon);
}

void BattleStatusEffect::adjustTime(int time, double factor) {
    if (m_Tag->m_Time == 0) return;
    // With a start at 100 and a time of 50, tick 120 leaves 30; a factor of 0.5 moves the start to
    // 115 and the end from 150 to 165.
    const double left = static_cast<double>(m_StartTime) + m_Tag->m_Time - time;
    m_StartTime = toInt(m_StartTime + left * factor);
}

int BattleStatusEffect::getPerTurnDamage(const IBattleTarget* target) const {
    int damage = 0;
    for (const MonsterStatusActionVO* action : m_TurnDamages) damage = toInt(damage + amountOf(*action, target));
    return damage;
}

int BattleStatusEffect::takeDue(const MonsterStatusActionVO* action, const IBattleTarget* target, int time) {
    if (!action || time - m_IncrementTime < action->m_OnTime) return 0;
    const int amount = toInt(amountOf(*action, target));
    // An amount of nothing leaves the shared clock running, so it does not put off the other
    // action.
    if (amount <= 0) return 0;
    m_IncrementTime = time;
    return amount;
}

double BattleStatusEffect::getStatBonus(int stat) const {
    double bonus = 0;
    for (const MonsterStatusActionVO* action : m_StatChanges) {
        if (action->m_Stat != stat) continue;
        const bool relative = action->m_PercentBased && m_Target;
        // Here a percentage is a whole factor, unlike in amountOf: 1.2 on a base of 50 adds 10,
        // and 0.8 takes 10 away.
        bonus += relative ? m_Target->getBaseStat(stat) * (action->m_Value - 1) : action->m_Value;
    }
    return bonus;
}

}  // namespace driftkin
