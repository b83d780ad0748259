#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class BattleEntity;
class BattleStatusEffect;
struct MonsterModShape;
struct MonsterSkillVO;

/// Anything that stands on the battle grid.
class IBattleEntity {
public:
    virtual ~IBattleEntity() = default;

    /// A slot, or the row of a chest.
    virtual int getPosition() const = 0;
    virtual int getSide() const = 0;
    virtual std::vector<Ref<MonsterSkillVO>> getSkillsByTriggerType(const std::string& type) const = 0;
    /// A beast that is not knocked out, or a chest that is open.
    virtual bool isActive() const = 0;

    virtual void newStatusEffect(BattleStatusEffect& effect) = 0;
    virtual void removeStatusEffectAtTime(int time) = 0;
    virtual void removeStatusEffectOnDamage() = 0;
    virtual void removeStatusEffectOnTurn(int turn) = 0;
    virtual bool canHaveStatusEffect() const = 0;
    /// What its statuses deal to it each time it starts an attack.
    virtual int getPerTurnDamage() const = 0;
    /// A status holds its attack timer.
    virtual bool isAtbFrozen() const = 0;

    /// Before the bonuses of statuses.
    virtual double getBaseStat(int stat) const = 0;
    virtual std::string getFilename() const = 0;

    /// The object behind the interface.
    virtual BattleEntity& entity() = 0;
};

/// What can be hit.
class IBattleTarget : public virtual IBattleEntity {
public:
    virtual int getElementId() const = 0;
    virtual double getHealth() const = 0;
    virtual int getMaxHealth() const = 0;
    /// Negative for damage. Returns the new health.
    virtual double adjustHealth(double delta) = 0;
    virtual void revive(double health) = 0;
    virtual double getDefense() const = 0;
    virtual double getBonusDefenseFromElement(int elementId) const = 0;
};

/// What can attack. Times are battle ticks.
class IBattleAttacker : public virtual IBattleEntity {
public:
    virtual int getElementId() const = 0;
    /// The target chosen for its next attack, or null.
    virtual IBattleTarget* getTarget() const = 0;
    virtual void setTarget(IBattleTarget* target) = 0;

    /// True from the tick after its attack time.
    virtual bool isAttackReady(int time) const = 0;
    virtual void setAttackTime(int time) = 0;
    /// Positive delays.
    virtual void adjustAttackTime(int delta) = 0;
    virtual int getAttackTime() const = 0;
    virtual void setLastAttackTime(int time) = 0;
    virtual int getLastAttackTime() const = 0;
    /// The ticks between two attacks, so a larger value is slower.
    virtual int getSpeed() const = 0;

    virtual double getAttack() const = 0;
    virtual int getLevel() const = 0;
    virtual void addTurnCount() = 0;
    /// Null when it hits only the chosen target.
    virtual Ref<MonsterModShape> getAttackShape() const = 0;

    virtual std::string getShaftEffect() const = 0;
    virtual std::string getTipEffect() const = 0;
    virtual std::string getAttackImpactLargeEffect() const = 0;
    virtual std::string getAttackImpactMediumEffect() const = 0;
    virtual std::string getAttackImpactSmallEffect() const = 0;

    virtual double getBonusAttackFromElement(int elementId) const = 0;
};

}  // namespace driftkin
