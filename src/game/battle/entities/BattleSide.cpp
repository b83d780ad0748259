/*
 * Holds one side of the grid: beasts by slot, one chest per row, and the source that the chests
 * share. A chest is covered while an active beast stands in its row; exposed, it can be targeted
 * and takes over the row's back slot in getEntity(). The list getters append without clearing, so
 * one list can gather both sides.
 */
#include "game/battle/entities/BattleSide.h"

namespace driftkin {

namespace {

bool isActive(const BattleEntity* entity) {
    return entity && entity->isActive();
}

}  // namespace

void BattleSide::restart() {
    if (m_TreasureSource) m_TreasureSource->restart();
    for (const Ref<BattleEntity>& entity : m_Entities) {
        if (entity) entity->restart();
    }
    for (const Ref<BattleTreasure>& treasure : m_Treasures) {
        if (treasure) treasure->restart();
    }
}

bool BattleSide::addEntity(BattleEntity& entity) {
    const int position = entity.getPosition();
    // A fallen beast still fills its slot until removeEntityPosition() empties it.
    if (!BattleGrid::isPosition(position) || m_Entities[position]) return false;
    m_Entities[position] = entity;
    return true;
}

bool BattleSide::addTreasure(BattleTreasure& treasure) {
    const int row = treasure.getPosition();
    if (row < 0 || row >= BattleGrid::kMaxRows || m_Treasures[row]) return false;
    // Together with the loop in setTreasureSource(), this lets chests and source be added in
    // either order.
    if (m_TreasureSource) treasure.setSource(*m_TreasureSource);
    m_Treasures[row] = treasure;
    return true;
}

Ref<BattleEntity> BattleSide::removeEntityPosition(int position) {
    if (!BattleGrid::isPosition(position)) return nullptr;
    return std::exchange(m_Entities[position], nullptr);
}

void BattleSide::setTreasureSource(BattleTreasureSource& source) {
    m_TreasureSource = source;
    for (const Ref<BattleTreasure>& treasure : m_Treasures) {
        if (treasure) treasure->setSource(source);
    }
}

// `row` is used unchecked, so it must lie from 0 to kMaxRows - 1. The chest does not advance while
// it is covered.
void BattleSide::updateTreasure(int row, int time) {
    if (m_Treasures[row] && !rowHasEntity(row)) m_Treasures[row]->updateTreasure(time);
}

int BattleSide::getLunarJackAmount() const {
    return m_TreasureSource ? m_TreasureSource->getTotalLunar() : 0;
}

int BattleSide::getLunarJacked() const {
    return m_TreasureSource ? m_TreasureSource->getLunarJacked() : 0;
}

// A fraction, not a percentage: 25 taken of 100 gives 0.25. A total of 0 gives 0 instead of
// dividing by it.
double BattleSide::getLunarJackPercentage() const {
    const int total = getLunarJackAmount();
    return total == 0 ? 0 : static_cast<double>(getLunarJacked()) / total;
}

BattleTreasure* BattleSide::exposedTreasure(int row) const {
    BattleTreasure* treasure = m_Treasures[row].get();
    return isActive(treasure) && !rowHasEntity(row) ? treasure : nullptr;
}

// While a row's chest is exposed, its back slot gives the chest and its front slot null, which
// hides fallen beasts there. Otherwise the slot's own beast is returned, active or not.
BattleEntity* BattleSide::getEntity(int position) const {
    if (!BattleGrid::isPosition(position)) return nullptr;
    BattleTreasure* treasure = exposedTreasure(position % BattleGrid::kMaxRows);
    if (!treasure) return m_Entities[position].get();
    return position < BattleGrid::kColumnFront ? treasure : nullptr;
}

bool BattleSide::rowHasEntity(int row) const {
    // Accepts a slot as well as a row: with three rows, 1 and 4 both mean row 1.
    row %= BattleGrid::kMaxRows;
    return isActive(m_Entities[BattleGrid::kColumnBack + row].get()) ||
           isActive(m_Entities[BattleGrid::kColumnFront + row].get());
}

// Covered chests count here too, although getTargets() leaves them out.
bool BattleSide::hasActiveEntities() const {
    return hasActiveNonTreasureEntities() || std::ranges::any_of(m_Treasures, isActive, &Ref<BattleTreasure>::get);
}

bool BattleSide::hasActiveNonTreasureEntities() const {
    return std::ranges::any_of(m_Entities, isActive, &Ref<BattleEntity>::get);
}

void BattleSide::getEntities(BattleList<BattleEntity>& list) const {
    for (const Ref<BattleEntity>& entity : m_Entities) list.add(entity.get());
}

void BattleSide::getActiveEntities(BattleList<BattleEntity>& list) const {
    for (const Ref<BattleEntity>& entity : m_Entities) {
        if (isActive(entity.get())) list.add(entity.get());
    }
}

void BattleSide::getAttackers(BattleList<IBattleAttacker>& list) const {
    for (const Ref<BattleEntity>& entity : m_Entities) {
        // An entity that cannot attack gives null, which the list passes over.
        if (isActive(entity.get())) list.add(entity->asAttacker());
    }
}

void BattleSide::getTargets(BattleList<IBattleTarget>& list) const {
    for (const Ref<BattleEntity>& entity : m_Entities) {
        if (isActive(entity.get())) list.add(entity->asTarget());
    }
    for (int row = 0; row < BattleGrid::kMaxRows; ++row) list.add(exposedTreasure(row));
}

void BattleSide::getTreasures(BattleList<BattleTreasure>& list) const {
    for (const Ref<BattleTreasure>& treasure : m_Treasures) list.add(treasure.get());
}

}  // namespace driftkin
