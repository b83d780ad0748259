#pragma once

#include "game/battle/entities/IBattleEntity.h"
#include "game/battle/entities/SkillRule.h"

namespace driftkin {

class BattleMonster;
class BattleTreasure;
class TimeActiveSimulation;

/// The base of beasts and chests: a place on the grid, with skills, cooldowns and statuses.
class BattleEntity : public Object, public virtual IBattleEntity {
public:
    /// Drops the statuses, without the effects of their removal, and the cooldowns and bonus skills.
    virtual void restart();

    void setSimulation(TimeActiveSimulation& simulation);
    /// 0 outside a simulation.
    int getBattleTime() const;
    int getSide() const final { return m_Side; }
    void setSide(int side) { m_Side = side; }
    int getPosition() const final { return m_Position; }
    void setPosition(int position) { m_Position = position; }
    bool isActive() const final { return m_Active; }

    /// What a battle record keeps of it.
    virtual Value createObject() const { return nullptr; }
    double getBaseStat(int /*stat*/) const override { return 1; }
    std::string getFilename() const override { return {}; }

    // What it is; each gives null for another kind.

    BattleEntity& entity() final { return *this; }
    virtual IBattleTarget* asTarget() { return nullptr; }
    virtual IBattleAttacker* asAttacker() { return nullptr; }
    virtual BattleMonster* asMonster() { return nullptr; }
    virtual BattleTreasure* asTreasure() { return nullptr; }

    // Skills. Bonus skills come before its own, which a start action can block.

    /// Adds a bonus skill.
    void addSkill(MonsterSkillVO& skill);
    std::vector<Ref<MonsterSkillVO>> getSkillsByTriggerType(const std::string& type) const override;
    /// Calls `visit(SkillRule&)` for each skill with the trigger.
    template <class Visit>
    void forEachSkill(SkillTrigger trigger, const Visit& visit) const {
        if ((m_Triggers & bitOf(trigger)) == 0) return;
        for (int index = 0; index < usableSkillCount(); ++index) {
            if (m_Skills[index]->trigger == trigger) visit(*m_Skills[index]);
        }
    }
    Ref<MonsterModShape> attackShapeBonus() const;
    void setSkillCooldown(int skillId, int ticks);
    bool skillCooldownReady(int skillId) const;

    // Statuses

    bool canHaveStatusEffect() const override { return m_Active; }
    /// A negative status replaces the one of its negative type; others stack.
    void newStatusEffect(BattleStatusEffect& effect) override;
    virtual void removeStatus(BattleStatusEffect& effect);
    bool hasStatusEffectType(int statusTypeId) const;

    void removeStatusEffectAtTime(int time) final;
    void removeStatusEffectOnDamage() final;
    void removeStatusEffectOnTurn(int turn) final;
    void removeStatusEffectOnHeal(int count);
    void removeStatusEffectOnHit(int count);
    void removeStatusEffectByType(int statusTypeId);

    /// What is due at this tick; asking uses it up.
    int getPerTimeDamage(int time);
    int getPerTimeHeal(int time);
    int getPerTurnDamage() const final;
    bool isAtbFrozen() const final;
    double getSpeedInc() const;
    double getStatusEffectStatBonus(int stat) const;
    double getStatusEffectHealMult() const;
    double getStatusEffectDamageMult() const;

    std::string getNegativeEffectIcon(int negativeType) const;
    std::uint32_t getStatusColor() const;
    /// The art that its statuses show on it.
    std::string getStatusEffect() const;

protected:
    virtual void addStatus(BattleStatusEffect& effect);
    /// -1 when it is not carried.
    int statusIndex(const BattleStatusEffect& effect) const;
    void setOwnSkills(const std::vector<Ref<MonsterSkillVO>>& skills);
    bool abilitiesBlocked() const;

    bool m_Active = true;

private:
    struct Cooldown {
        int skillId;
        int readyTime;
    };

    static constexpr std::uint32_t bitOf(SkillTrigger trigger) { return 1u << static_cast<int>(trigger); }
    int usableSkillCount() const;
    void insertSkill(int index, MonsterSkillVO& skill);
    BattleStatusEffect* negativeStatus(int negativeType) const;
    template <class Test>
    void removeStatusesIf(const Test& ends);

    int m_Side = 0;
    int m_Position = 0;
    Weak<TimeActiveSimulation> m_Simulation;
    /// The bonus skills, then its own.
    std::vector<Ref<SkillRule>> m_Skills;
    int m_BonusSkillCount = 0;
    /// A bit for each trigger that it may have a skill for.
    std::uint32_t m_Triggers = 0;
    std::vector<Cooldown> m_SkillCooldown;
    /// Oldest first.
    std::vector<Ref<BattleStatusEffect>> m_StatusEffects;
};

}  // namespace driftkin
