/*
 * Decides whether a skill fires, and starts it. Binding fills the target and friend roles, then
 * each condition of the rule is checked in turn against the entities involved. A skill that passes
 * is queued in its blow or, without one, handed to the simulation at once. `init` must come before
 * any binding, since the test reads the rule and the owner.
 */
#include "game/battle/simulation/BattleSkill.h"

#include "engine/util/Utils.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterModShape.h"

namespace driftkin {

namespace {

// Stands for no element or species, so that entities without one are not counted as alike.
constexpr int kNoKind = -1;

int elementOf(BattleEntity* entity) {
    const IBattleTarget* target = entity ? entity->asTarget() : nullptr;
    return target ? target->getElementId() : kNoKind;
}

int speciesOf(BattleEntity* entity) {
    const BattleMonster* monster = entity ? entity->asMonster() : nullptr;
    return monster ? monster->getMonsterId() : kNoKind;
}

}  // namespace

// ---- Binding ----

void BattleSkill::init(SkillRule& rule, BattleEntity& owner) {
    m_Rule = rule;
    m_Owner = owner;
}

void BattleSkill::init(MonsterSkillVO& skill, BattleEntity& owner) {
    init(*make<SkillRule>(skill), owner);
}

// The target is the opponent of the side whose skill fires, and the friend is the one on its own
// side. The take-damage triggers leave both unset, so a condition on them has a subject only if
// its role is the owner.
void BattleSkill::setAttack(BattleAttackInfo& attack) {
    m_Attack = &attack;
    BattleEntity* attacker = attack.getAttacker() ? &attack.getAttacker()->entity() : nullptr;
    BattleEntity& defender = attack.getDefender().entity();
    switch (m_Rule->trigger) {
        case SkillTrigger::kOnAttack:
        case SkillTrigger::kOnAllyAttack:
        case SkillTrigger::kPostAttack:
            m_Target = defender;
            m_Friend = attacker;
            break;
        case SkillTrigger::kOnDefend:
        case SkillTrigger::kOnAllyDefend:
        case SkillTrigger::kPostDefend:
        case SkillTrigger::kPostAllyDefend:
            m_Target = attacker;
            m_Friend = defender;
            break;
        default: break;
    }
    test();
}

void BattleSkill::setStatus(BattleStatusEffect& status) {
    // Stored before the target, because `setTarget` may run the test at once.
    m_Status = status;
    setTarget(status.getTarget());
}

void BattleSkill::setTarget(BattleEntity* target) {
    m_Target = target;
    if (m_Friend) test();
}

void BattleSkill::setFriend(BattleEntity* ally) {
    m_Friend = ally;
    if (m_Target) test();
}

BattleEntity* BattleSkill::entityIn(SkillRole role) const {
    switch (role) {
        case SkillRole::kOwner: return m_Owner.get();
        case SkillRole::kTarget: return m_Target.get();
        case SkillRole::kFriend: return m_Friend.get();
        default: return nullptr;
    }
}

// ---- Conditions ----

void BattleSkill::test() {
    // The first failure ends the test, so that a later chance takes no draw.
    for (const SkillRule::Condition& condition : m_Rule->conditions) {
        if (!checkTriggerCondition(condition)) return;
    }
    // With a blow, a copy of the skill waits there for its stage.
    if (m_Attack) {
        m_Attack->addSkill(*this);
    } else {
        m_Simulation->applySkill(*this);
    }
}

bool BattleSkill::checkTriggerCondition(const SkillRule::Condition& condition) const {
    BattleEntity* named = entityIn(condition.role);
    // A role that names nobody falls back to the target. A chest fails even conditions that need
    // no subject, while a missing subject leaves cooldown and chance open.
    BattleEntity* subject = named ? named : m_Target.get();
    if (subject && !isValidTarget(*subject)) return false;

    const SkillTriggerConditionVO& data = *condition.data;
    switch (condition.type) {
        case SkillCondition::kCooldown: return m_Owner->skillCooldownReady(getSkill().m_Id);
        case SkillCondition::kPercentChance: return m_Simulation->getRandom() < data.m_Chance;
        case SkillCondition::kOnStatusType: return m_Status && m_Status->isType(data.m_StatusTypeId);
        case SkillCondition::kElementCompare:
            // A false `m_IsTrue` turns the condition round: it then passes when the comparison
            // does not hold.
            return data.m_IsTrue ==
                   ElementManager::elementCompare(elementOf(m_Owner.get()), data.m_ElementCompare, elementOf(subject));
        case SkillCondition::kDuplicateElement: return countAlike(subject, elementOf) >= data.m_Value;
        case SkillCondition::kDuplicateMonster: return countAlike(subject, speciesOf) >= data.m_Value;
        default: return subject && checkSubject(condition, *subject);
    }
}

bool BattleSkill::checkSubject(const SkillRule::Condition& condition, BattleEntity& subject) const {
    const SkillTriggerConditionVO& data = *condition.data;
    switch (condition.type) {
        case SkillCondition::kHealth: {
            const IBattleTarget* target = subject.asTarget();
            return target &&
                   Utils::opCompare(target->getHealth() / target->getMaxHealth(), data.m_Op, data.m_HealthPercent);
        }
        case SkillCondition::kReady: {
            const IBattleAttacker* attacker = subject.asAttacker();
            // Asks whether the attacker was ready that long ago: at tick 100 with a timer of 20,
            // the tick tested is 80.
            return attacker && attacker->isAttackReady(m_Simulation->getBattleTime() - data.m_Timer);
        }
        case SkillCondition::kPosition: return standsInReach(data.m_ShapeId, subject);
        case SkillCondition::kStatusType: return subject.hasStatusEffectType(data.m_StatusTypeId) == data.m_HasStatus;
        // Without the first check, an unset element in the record would match a subject that has
        // none.
        case SkillCondition::kElement: return data.m_ElementId != kNoKind && elementOf(&subject) == data.m_ElementId;
        case SkillCondition::kSideCompare: return (m_Owner->getSide() == subject.getSide()) == data.m_SideCompare;
        case SkillCondition::kPositionAbsolute: return std::ranges::count(data.m_Positions, subject.getPosition()) > 0;
        default: return false;
    }
}

// Compares positions only, not sides; a rule that cares about the side needs `kSideCompare` as
// well. With no shape, only the owner's own position counts.
bool BattleSkill::standsInReach(int shapeId, const BattleEntity& subject) const {
    const Ref<MonsterModShape> shape = MonsterManager::getShape(shapeId);
    if (!shape) return m_Owner->getPosition() == subject.getPosition();
    return std::ranges::any_of(shape->m_Positions, [&](const Ref<IntPoint>& cell) {
        return BattleGrid::offsetPosition(m_Owner->getPosition(), cell->m_X, cell->m_Y) == subject.getPosition();
    });
}

int BattleSkill::countAlike(BattleEntity* subject, int (*kindOf)(BattleEntity*)) const {
    // The subject counts itself, so a required value of 2 means one other alike. A null subject
    // has no kind and returns 1 before its side is read.
    int count = 1;
    const int kind = kindOf(subject);
    if (kind == kNoKind) return count;
    for (BattleEntity* other : m_Simulation->getActiveEntities(subject->getSide())) {
        if (other != subject && kindOf(other) == kind) ++count;
    }
    return count;
}

// ---- Applying ----

void BattleSkill::applySkill() {
    // Only a rule with a cooldown condition has a cooldown to start, and its length comes from
    // that same condition. It starts before the actions run.
    const auto cooldown = std::ranges::find(m_Rule->conditions, SkillCondition::kCooldown, &SkillRule::Condition::type);
    if (cooldown != m_Rule->conditions.end()) m_Owner->setSkillCooldown(getSkill().m_Id, cooldown->data->m_Timer);
    for (const SkillRule::Action& action : m_Rule->actions) runAction(action);
}

}  // namespace driftkin
