#pragma once

#include "game/battle/entities/BattleEntity.h"
#include "managers/battle/CombatManager.h"

namespace driftkin {

class Monster;
struct ElementVO;
struct FilenameTagVO;

/// A beast in battle. It reads the beast's stats and skills when made and when restarted, and never changes the beast.
class BattleMonster final : public BattleEntity, public IBattleTarget, public IBattleAttacker {
public:
    static constexpr char kBattleMonsterRevive[] = "battle_monster_revive";

    explicit BattleMonster(Monster& monster);
    void start() override;
    void restart() override;

    IBattleTarget* asTarget() override { return this; }
    IBattleAttacker* asAttacker() override { return this; }
    BattleMonster* asMonster() override { return this; }

    // The beast

    Ref<Monster> getMonster() const { return m_Monster; }
    /// The species id.
    int getMonsterId() const { return m_MonsterId; }
    int getElementId() const override { return m_ElementId; }
    int getLevel() const override;
    int getEvolutionStage() const;
    const std::vector<Ref<MonsterSkillVO>>& getFlattenedSkills() const;
    Value createObject() const override;

    // Attacking

    IBattleTarget* getTarget() const override { return m_Target ? m_Target->asTarget() : nullptr; }
    void setTarget(IBattleTarget* target) override { m_Target = target ? &target->entity() : nullptr; }
    bool isAttackReady(int time) const override { return m_AttackTime < time; }
    void setAttackTime(int time) override { m_AttackTime = time; }
    int getAttackTime() const override { return m_AttackTime; }
    /// Never moves the attack into the past, nor more than one period ahead.
    void adjustAttackTime(int delta) override;
    void setLastAttackTime(int time) override { m_LastAttackTime = time; }
    int getLastAttackTime() const override { return m_LastAttackTime; }
    int getSpeed() const override;
    Ref<MonsterModShape> getAttackShape() const override;

    // Health and stats

    double getHealth() const override { return m_Health; }
    int getMaxHealth() const override { return m_MaxHealth; }
    double adjustHealth(double delta) override;
    void revive(double health) override;

    double getBaseStat(int stat) const override;
    /// With the bonuses of statuses.
    double getStat(int stat) const;
    double getAttack() const override { return getStat(CombatManager::STAT_ATTACK); }
    double getDefense() const override { return getStat(CombatManager::STAT_DEFENSE); }
    double getPower() const;
    /// What its talisman adds against that element.
    double getBonusAttackFromElement(int elementId) const override;
    double getBonusDefenseFromElement(int elementId) const override;

    // Statuses

    void newStatusEffect(BattleStatusEffect& effect) override;
    void removeStatus(BattleStatusEffect& effect) override;
    /// Each also ends the statuses that have lasted their number of these.
    void addTurnCount() override { removeStatusEffectOnTurn(++m_TurnCount); }
    void addHealCount() { removeStatusEffectOnHeal(++m_HealCount); }
    void addHitCount() { removeStatusEffectOnHit(++m_HitCount); }

    // Art

    std::string getFilename() const override;
    std::string getShaftEffect() const override;
    std::string getTipEffect() const override;
    std::string getAttackImpactLargeEffect() const override;
    std::string getAttackImpactMediumEffect() const override;
    std::string getAttackImpactSmallEffect() const override;

protected:
    void addStatus(BattleStatusEffect& effect) override;

private:
    /// What one crystal slot of the talisman adds.
    struct ElementBonus {
        int modifier;
        /// Empty for a prismatic slot, which works against every element.
        std::optional<int> elementId;
        double amount;
    };

    void readMonster();
    void readTalisman();
    /// Keeps the share of the period that is still to wait while the period changes.
    void adjustSpeed(double factor);
    double talismanBonus(int modifier, int elementId) const;
    std::string elementArt(Ref<FilenameTagVO> ElementVO::* file) const;

    Ref<Monster> m_Monster;
    int m_LastAttackTime = 0;
    int m_AttackTime = 0;
    Weak<BattleEntity> m_Target;
    int m_TurnCount = 0;
    int m_HealCount = 0;
    int m_HitCount = 0;
    double m_Health = 0;

    int m_MonsterId = 0;
    int m_ElementId = 0;
    int m_MaxHealth = 0;
    /// Before statuses.
    double m_SecondsPerAttack = 0;
    std::array<double, CombatManager::TOTAL_STATS> m_Stats = {};
    std::array<double, CombatManager::TOTAL_STATS> m_StatsWithoutSkills = {};
    Ref<MonsterModShape> m_OwnShape;
    std::vector<ElementBonus> m_ElementBonuses;
};

}  // namespace driftkin
