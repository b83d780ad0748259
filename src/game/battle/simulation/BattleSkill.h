#pragma once

#include "game/battle/entities/BattleEntity.h"
#include "game/battle/entities/BattleList.h"

namespace driftkin {

class BattleAttackInfo;

/// One firing of one skill. It is bound to the entities involved and tested once; if it passes, it applies at once or
/// waits in its blow for its stage.
class BattleSkill {
public:
    explicit BattleSkill(TimeActiveSimulation& simulation) : m_Simulation(&simulation) {}
    void init(SkillRule& rule, BattleEntity& owner);
    void init(MonsterSkillVO& skill, BattleEntity& owner);

    // Binding. `setAttack` always tests the skill; the others do once friend and target are both known.

    void setAttack(BattleAttackInfo& attack);
    void setStatus(BattleStatusEffect& status);
    void setTarget(BattleEntity* target);
    void setFriend(BattleEntity* ally);

    MonsterSkillVO& getSkill() const { return *m_Rule->skill; }
    /// The entity that a role word names, or null.
    BattleEntity* getTarget(const std::string& role) const { return entityIn(SkillRule::roleNamed(role)); }
    /// Whether it is due at that stage of a blow.
    bool isReady(int stage) const { return getSkill().m_ActionTiming <= stage; }
    /// Starts the cooldown and runs the actions.
    void applySkill();

    /// Chests raise no skills and meet no conditions.
    static bool isValidTarget(BattleEntity& entity) { return !entity.asTreasure(); }

private:
    BattleEntity* entityIn(SkillRole role) const;
    void test();
    bool checkTriggerCondition(const SkillRule::Condition& condition) const;
    bool checkSubject(const SkillRule::Condition& condition, BattleEntity& subject) const;
    bool standsInReach(int shapeId, const BattleEntity& subject) const;
    int countAlike(BattleEntity* subject, int (*kindOf)(BattleEntity*)) const;

    void runAction(const SkillRule::Action& action);
    void revive(const SkillActionVO& action, BattleEntity& subject);
    void giveStatus(const SkillActionVO& action, BattleEntity& subject);
    void changeAttackTime(const SkillActionVO& action, BattleEntity& subject);
    void heal(const SkillActionVO& action, BattleEntity& subject);
    void dealBonusDamage(const SkillActionVO& action, BattleEntity& subject);
    void makeBonusAttack(BattleEntity& subject);
    void knockOut(BattleEntity& subject);
    void drainLife(const SkillActionVO& action);
    void removeStatusType(const SkillActionVO& action, BattleEntity& subject);
    void block(const SkillActionVO& action);
    void defend(const SkillActionVO& action);
    void meatshield(const SkillActionVO& action);

    TimeActiveSimulation* m_Simulation;
    Ref<SkillRule> m_Rule;
    Ref<BattleEntity> m_Owner;
    Ref<BattleEntity> m_Target;
    Ref<BattleEntity> m_Friend;
    BattleAttackInfo* m_Attack = nullptr;
    /// The status whose arrival raised the skill.
    Ref<BattleStatusEffect> m_Status;
};

}  // namespace driftkin
