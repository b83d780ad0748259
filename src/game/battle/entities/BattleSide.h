#pragma once

#include "game/battle/entities/BattleList.h"
#include "game/battle/entities/BattleTreasure.h"

namespace driftkin {

/// The six slots and three chests of one side. A beast that is knocked out stays in its slot.
class BattleSide {
public:
    void restart();

    /// False when the place is taken or off the grid.
    bool addEntity(BattleEntity& entity);
    bool addTreasure(BattleTreasure& treasure);
    Ref<BattleEntity> removeEntityPosition(int position);

    void setTreasureSource(BattleTreasureSource& source);
    void updateTreasure(int row, int time);
    int getLunarJackAmount() const;
    int getLunarJacked() const;
    /// From 0 to 1.
    double getLunarJackPercentage() const;

    /// An open chest in a row without an active beast stands in the back slot and hides the whole row.
    BattleEntity* getEntity(int position) const;
    bool rowHasEntity(int row) const;
    /// Open chests count.
    bool hasActiveEntities() const;
    bool hasActiveNonTreasureEntities() const;

    // Each appends to the list in slot order. Chests are not among the entities.

    void getEntities(BattleList<BattleEntity>& list) const;
    void getActiveEntities(BattleList<BattleEntity>& list) const;
    void getAttackers(BattleList<IBattleAttacker>& list) const;
    /// The active beasts, then the open chests that no beast covers.
    void getTargets(BattleList<IBattleTarget>& list) const;
    void getTreasures(BattleList<BattleTreasure>& list) const;

private:
    BattleTreasure* exposedTreasure(int row) const;

    std::array<Ref<BattleEntity>, BattleGrid::kMaxSideCount> m_Entities;
    std::array<Ref<BattleTreasure>, BattleGrid::kMaxRows> m_Treasures;
    Ref<BattleTreasureSource> m_TreasureSource;
};

}  // namespace driftkin
