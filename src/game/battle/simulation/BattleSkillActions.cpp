/*
 * Carries out the actions of a skill that has passed its test. `runAction` settles the subject and
 * sends the record to one method, which changes the blow in progress or asks the simulation for
 * healing, statuses and further damage. Methods that can reach several entities share `Selection`,
 * which finds them on the subject's side and hands each to a callback. The blow helpers return
 * what they took off, so that it can be dealt separately.
 */
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "game/battle/simulation/BattleSkill.h"
#include "game/battle/simulation/TimeActiveSimulation.h"

// An action uses the first way of selecting that its record sets, even when that finds nobody.

namespace driftkin {

namespace {

constexpr int kNoShape = -1;
constexpr int kNoStatusType = -1;
/// Enough to knock out through a weak element.
constexpr double kKnockOutHealthFactor = 2;

// A value of 0.25 with a reference of 200 gives 50 when percentage based; otherwise the reference
// is ignored.
double amountOf(const SkillActionVO& action, double reference) {
    return action.m_PercentBased ? action.m_Value * reference : action.m_Value;
}

/// The ways in which an action selects among the side of its subject. Each calls `act(BattleEntity&)`.
template <class Act>
struct Selection {
    TimeActiveSimulation& simulation;
    const SkillActionVO& action;
    BattleEntity& subject;
    Act act;

    void allInShape() const {
        each(simulation.getEntitiesByShape(subject.getSide(), subject.getPosition(), action.m_ShapeId));
    }
    void activeInShape() const {
        each(simulation.getActiveEntitiesByShape(subject.getSide(), subject.getPosition(), action.m_ShapeId));
    }
    void ofElement() const { each(simulation.getMonstersByElement(subject.getSide(), action.m_GroupElementId)); }

    template <class Test>
    void atRandom(const Test& isCandidate) const {
        BattleList<BattleEntity> candidates;
        for (BattleEntity* entity : simulation.getEntities(subject.getSide())) {
            if (isCandidate(*entity)) candidates.add(entity);
        }
        for (int pick = 0; pick < action.m_RandomCount && !candidates.empty(); ++pick) {
            // Each pick takes one random draw and removes the chosen entity: with 4 candidates, a
            // draw of 0.6 gives 2.4 and so index 2. The loop condition ends the picks early once
            // nobody is left.
            act(candidates.take(toInt(simulation.getRandom() * candidates.size())));
        }
    }

    void positionsOrSubject() const {
        // With no positions the loop below does nothing, so the subject is the only one reached.
        // Otherwise the subject is reached only if its position is listed.
        if (action.m_Positions.empty()) act(subject);
        for (const int position : action.m_Positions) {
            if (BattleEntity* entity = simulation.getEntity(subject.getSide(), position)) act(*entity);
        }
    }

    template <class List>
    void each(const List& entities) const {
        for (BattleEntity* entity : entities) act(*entity);
    }
};

template <class Act>
Selection<Act> selecting(TimeActiveSimulation& simulation, const SkillActionVO& action, BattleEntity& subject,
                         Act act) {
    return {simulation, action, subject, act};
}

bool isDown(BattleEntity& entity) {
    return !entity.asTarget() || entity.asTarget()->getHealth() <= 0;
}

bool isHurt(BattleEntity& entity) {
    const IBattleTarget* target = entity.asTarget();
    return entity.isActive() && (!target || target->getHealth() < target->getMaxHealth());
}

/// Both return the damage that they took off the blow, which is not a number before the blow has landed.
double scaleBlow(BattleAttackInfo& blow, double factor) {
    const double before = blow.getBaseDamage();
    // The modifier changes even while the damage is still unknown, and so takes effect once it is
    // calculated. Base 100 at modifier 1 with factor 0.75 returns 25.
    blow.m_DamageMod *= factor;
    return before - blow.getBaseDamage();
}

double lowerBlow(BattleAttackInfo& blow, double most) {
    if (!blow.isCalculated()) return kNaN;
    // Takes no more than the blow holds: 80 asked of a blow of 50 takes 50.
    const double share = std::min(most, blow.getBaseDamage());
    blow.adjustBaseDamage(-share);
    return share;
}

double absorb(BattleAttackInfo& blow, const SkillActionVO& action) {
    // Here a percentage is the share taken off: 0.25 on a blow of 80 leaves 60 and returns 20.
    return action.m_PercentBased ? scaleBlow(blow, 1 - action.m_Value) : lowerBlow(blow, action.m_Value);
}

}  // namespace

void BattleSkill::runAction(const SkillRule::Action& action) {
    const SkillActionVO& data = *action.data;
    BattleEntity* named = entityIn(action.role);
    // An action with no entity in its role falls on the owner, whereas a condition falls back to
    // the target.
    BattleEntity& subject = named ? *named : *m_Owner;
    switch (action.type) {
        case SkillAction::kRevive: return revive(data, subject);
        case SkillAction::kStatusEffect: return giveStatus(data, subject);
        case SkillAction::kAtbChange: return changeAttackTime(data, subject);
        case SkillAction::kDefend: return defend(data);
        case SkillAction::kMeatshield: return meatshield(data);
        case SkillAction::kBlock: return block(data);
        case SkillAction::kHeal: return heal(data, subject);
        case SkillAction::kBonusDamage: return dealBonusDamage(data, subject);
        case SkillAction::kBonusAttack: return makeBonusAttack(subject);
        case SkillAction::kKo: return knockOut(subject);
        case SkillAction::kDrainLife: return drainLife(data);
        case SkillAction::kRemoveStatusType: return removeStatusType(data, subject);
        case SkillAction::kRemoveTriggerStatus:
            if (m_Status) m_Target->removeStatus(*m_Status);
            return;
        case SkillAction::kMultiplyTriggerStatusTime:
            if (m_Status) m_Status->adjustTime(m_Simulation->getBattleTime(), data.m_Value);
            return;
        case SkillAction::kShapeAttack:
        case SkillAction::kStatBoost:
        case SkillAction::kNone: return;
    }
}

void BattleSkill::revive(const SkillActionVO& action, BattleEntity& subject) {
    const auto select = selecting(*m_Simulation, action, subject, [&](BattleEntity& entity) {
        IBattleTarget* target = entity.asTarget();
        if (target) m_Simulation->applyRevive(*target, toInt(amountOf(action, target->getMaxHealth())));
    });
    if (action.m_ShapeId > 0) return select.allInShape();
    if (action.m_RandomCount > 0) return select.atRandom(isDown);
    select.positionsOrSubject();
}

void BattleSkill::giveStatus(const SkillActionVO& action, BattleEntity& subject) {
    const auto select = selecting(*m_Simulation, action, subject, [&](BattleEntity& entity) {
        m_Simulation->applyStatusEffect(&entity, action.m_StatusId);
    });
    if (action.m_ShapeId > 0) return select.activeInShape();
    if (action.m_GroupElementId > 0) return select.ofElement();
    select.positionsOrSubject();
}

void BattleSkill::changeAttackTime(const SkillActionVO& action, BattleEntity& subject) {
    const auto select = selecting(*m_Simulation, action, subject, [&](BattleEntity& entity) {
        IBattleAttacker* attacker = entity.asAttacker();
        // The sign is turned: a positive value gives a negative adjustment. At a speed of 200, a
        // percentage of 0.25 passes -50.
        if (attacker) attacker->adjustAttackTime(toInt(-amountOf(action, attacker->getSpeed())));
    });
    if (action.m_ShapeId != kNoShape) return select.activeInShape();
    select.act(subject);
}

void BattleSkill::heal(const SkillActionVO& action, BattleEntity& subject) {
    const auto select = selecting(*m_Simulation, action, subject, [&](BattleEntity& entity) {
        IBattleTarget* target = entity.asTarget();
        if (target) m_Simulation->applyHeal(*target, toInt(amountOf(action, target->getMaxHealth())));
    });
    if (action.m_ShapeId > 0) return select.activeInShape();
    if (action.m_GroupElementId > 0) return select.ofElement();
    if (action.m_RandomCount > 0) return select.atRandom(isHurt);
    select.positionsOrSubject();
}

void BattleSkill::dealBonusDamage(const SkillActionVO& action, BattleEntity& subject) {
    // Outside a blow the reference is 0, so a percentage deals nothing there while a fixed amount
    // still works.
    const double damage = amountOf(action, m_Attack ? m_Attack->getBaseDamage() : 0);
    // The damage test is written as a negation so that a value that is not a number is turned away
    // too.
    if (!m_Owner->asAttacker() || !subject.asTarget() || !(damage > 0)) return;
    const auto select = selecting(*m_Simulation, action, subject, [&](BattleEntity& entity) {
        if (IBattleTarget* target = entity.asTarget())
            m_Simulation->startDamage(m_Owner->asAttacker(), *target, damage);
    });
    if (action.m_ShapeId != kNoShape) return select.activeInShape();
    select.positionsOrSubject();
}

void BattleSkill::makeBonusAttack(BattleEntity& subject) {
    // The subject strikes the other party: the friend if it is itself the target, otherwise the
    // target. A defending owner that is the subject thus strikes back at its attacker.
    BattleEntity* opponent = &subject == m_Target.get() ? m_Friend.get() : m_Target.get();
    if (subject.asAttacker() && opponent && opponent->asTarget()) {
        m_Simulation->startAttack(*subject.asAttacker(), *opponent->asTarget());
    }
}

void BattleSkill::knockOut(BattleEntity& subject) {
    IBattleTarget* target = subject.asTarget();
    if (!target || !m_Owner->asAttacker()) return;
    // Taken from the present health, not the maximum: 50 left gives 100, which still knocks out
    // through a multiplier of 0.5.
    m_Simulation->startDamage(m_Owner->asAttacker(), *target, kKnockOutHealthFactor * target->getHealth());
}

void BattleSkill::drainLife(const SkillActionVO& action) {
    if (!m_Attack || !m_Owner->asTarget()) return;
    // Uses the full damage with elements, even where it exceeds the defender's remaining health.
    // While the damage is not a number the comparison below is false and nobody is healed.
    const double drained = m_Attack->getFinalDamage() * action.m_Value;
    if (drained > 0) m_Simulation->applyHeal(*m_Owner->asTarget(), drained);
}

void BattleSkill::removeStatusType(const SkillActionVO& action, BattleEntity& subject) {
    const int type = action.m_StatusTypeId;
    if (type == kNoStatusType) return;
    const auto select = selecting(*m_Simulation, action, subject,
                                  [type](BattleEntity& entity) { entity.removeStatusEffectByType(type); });
    if (action.m_ShapeId != kNoShape) return select.activeInShape();
    if (action.m_RandomCount > 0) {
        return select.atRandom([type](BattleEntity& entity) { return entity.hasStatusEffectType(type); });
    }
    select.positionsOrSubject();
}

void BattleSkill::block(const SkillActionVO& action) {
    if (!m_Attack) return;
    // The amount taken off is dropped: unlike `defend` and `meatshield`, a block deals it to
    // nobody.
    absorb(*m_Attack, action);
    m_Simulation->applyBlockSkills(m_Target.get(), *m_Owner);
}

void BattleSkill::defend(const SkillActionVO& action) {
    // Checked before the blow is reduced, as the share taken off needs an entity to deal it and
    // one to receive it; the owner is both.
    if (!m_Attack || !m_Owner->asTarget() || !m_Owner->asAttacker()) return;
    // Unlike the other two, its percentage is the share that the blow keeps.
    const double share =
        action.m_PercentBased ? std::ceil(scaleBlow(*m_Attack, action.m_Value)) : lowerBlow(*m_Attack, action.m_Value);
    // A value of 0.75 on a blow of 50 keeps 37.5; the other 12.5 is rounded up to 13 and dealt to
    // the owner.
    if (!std::isnan(share)) m_Simulation->startDamage(m_Owner->asAttacker(), *m_Owner->asTarget(), share);
}

void BattleSkill::meatshield(const SkillActionVO& action) {
    if (!m_Attack || !m_Owner->asTarget() || !m_Friend || !m_Friend->asTarget()) return;
    if (!m_Target || !m_Target->asAttacker()) return;
    // The owner takes the share for its friend, in the name of the target, which in the defending
    // triggers is the blow's attacker. At 0.25 of 100, the friend's blow keeps 75 and the owner
    // gets 25.
    const double share = absorb(*m_Attack, action);
    if (!std::isnan(share)) m_Simulation->startDamage(m_Target->asAttacker(), *m_Owner->asTarget(), share);
}

}  // namespace driftkin
