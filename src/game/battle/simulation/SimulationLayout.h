#pragma once

#include "game/battle/BattleEvent.h"
#include "game/battle/entities/BattleSide.h"

namespace driftkin {

/// The timeless base of a battle: both sides, the seeded generator, and every change to what stands on the grid.
/// Each change is announced by a `BattleEvent`; a refused one returns false or null and announces nothing.
class SimulationLayout : public EventDispatcher {
public:
    /// By distance from the chosen target.
    static constexpr double kDamageFalloff[] = {1, 0.25, 0.15, 0.05};
    /// Skills that raise skills stop at this depth.
    static constexpr int kMaxSkillDepth = 8;

    SimulationLayout();
    /// Also takes a new seed.
    virtual void restart();
    /// Removes the beasts.
    void destroy();

    void setSeed(std::uint32_t seed) { m_StartSeed = m_Seed = seed; }
    int getStartSeed() const { return static_cast<int>(m_StartSeed); }
    /// In (0, 1). A replay repeats these draws, so nothing but the rules may take one.
    double getRandom();

    // Lookups. A list over both sides has the player's first.

    /// Null for anything but the two sides.
    BattleSide* getBattleSide(int side);
    const BattleSide* getBattleSide(int side) const;
    BattleEntity* getEntity(int side, int position) const;
    BattleEntity* getActiveEntity(int side, int position) const;
    BattleList<BattleEntity> getEntities(int side = BattleGrid::kSideAll) const;
    BattleList<BattleEntity> getActiveEntities(int side = BattleGrid::kSideAll) const;
    BattleList<IBattleTarget> getTargets(int side = BattleGrid::kSideAll) const;
    BattleList<IBattleAttacker> getAttackers(int side = BattleGrid::kSideAll) const;
    BattleList<BattleTreasure> getTreasures(int side = BattleGrid::kSideAll) const;
    /// In the order of the shape's cells.
    BattleList<BattleEntity> getEntitiesByShape(int side, int position, int shapeId) const;
    BattleList<BattleEntity> getActiveEntitiesByShape(int side, int position, int shapeId) const;
    /// Active or not.
    BattleList<BattleMonster> getMonstersByElement(int side, int elementId) const;
    static double getDamageFalloff(std::uint32_t distance);

    // Changes

    /// Puts it at its own side and position.
    virtual bool addEntity(BattleEntity& entity);
    Ref<BattleEntity> removeEntity(int side, int position);
    /// Gives the side the chests that the source's options ask for.
    virtual void setLunarJackAmount(int side, BattleTreasureSource& source);

    void applyDamage(BattleAttackInfo& attack);
    virtual bool applyHeal(IBattleTarget& target, double heal);
    virtual bool applyRevive(IBattleTarget& target, double health);
    virtual Ref<BattleStatusEffect> applyStatusEffect(BattleEntity* target, int statusId);
    void applySkill(BattleSkill& skill);

protected:
    virtual Ref<BattleTreasure> addTreasure(int side, int row, BattleTreasureSource& source);
    virtual bool checkTargetDead(IBattleTarget& target);

private:
    void takeNewSeed();
    void announce(const char* type, BattleEntity& entity, double heal = 0);
    template <class T>
    BattleList<T> listOver(int side, void (BattleSide::*append)(BattleList<T>&) const) const;

    BattleSide m_PlayerSide;
    BattleSide m_EnemySide;
    std::uint32_t m_StartSeed = 1;
    std::uint32_t m_Seed = 1;
    int m_SkillDepth = 0;
};

}  // namespace driftkin
