/*
 * Keeps the two sides of the grid and the battle's seeded number sequence, and turns requests to
 * change them into tested changes followed by events. Single entities are looked up through
 * getBattleSide, lists through listOver, which lets each side append its own. Damage runs from
 * applyDamage to checkTargetDead, which reports a death; skills pass through applySkill, which
 * counts how deeply they nest. TimeActiveSimulation overrides several of these changes and calls
 * the versions here, so their order of change and event fixes what it can do before and after.
 */
#include "game/battle/simulation/SimulationLayout.h"

#include "engine/util/RandUtils.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterModShape.h"
#include "platform/core/Random.h"

namespace driftkin {

SimulationLayout::SimulationLayout() {
    takeNewSeed();
}

// A replay has to call setSeed after this, because a seed set earlier is overwritten here. The
// depth returns to 0 so that the new battle has the full nesting allowance.
void SimulationLayout::restart() {
    m_PlayerSide.restart();
    m_EnemySide.restart();
    m_SkillDepth = 0;
    takeNewSeed();
}

void SimulationLayout::destroy() {
    // Goes through removeEntity, so listeners get a removal event for each occupied position, the
    // enemy's before the player's.
    for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
        removeEntity(BattleGrid::kSideEnemy, position);
        removeEntity(BattleGrid::kSidePlayer, position);
    }
}

void SimulationLayout::takeNewSeed() {
    setSeed(RandUtils::getSeedFromNumber(Random::next()));
}

double SimulationLayout::getRandom() {
    // The state advances first and the result is read from the new state. m_StartSeed is left
    // alone, so getStartSeed still gives the start of the sequence after many draws.
    m_Seed = RandUtils::random(m_Seed);
    return RandUtils::toNumber(m_Seed);
}

// ---- Lookups ----

const BattleSide* SimulationLayout::getBattleSide(int side) const {
    if (!BattleGrid::isSide(side)) return nullptr;
    return side == BattleGrid::kSidePlayer ? &m_PlayerSide : &m_EnemySide;
}

BattleSide* SimulationLayout::getBattleSide(int side) {
    // Dropping const is allowed because this overload runs on a non-const simulation, and the
    // sides are its members.
    return const_cast<BattleSide*>(std::as_const(*this).getBattleSide(side));
}

BattleEntity* SimulationLayout::getEntity(int side, int position) const {
    const BattleSide* battleSide = getBattleSide(side);
    return battleSide ? battleSide->getEntity(position) : nullptr;
}

BattleEntity* SimulationLayout::getActiveEntity(int side, int position) const {
    BattleEntity* entity = getEntity(side, position);
    return entity && entity->isActive() ? entity : nullptr;
}

template <class T>
BattleList<T> SimulationLayout::listOver(int side, void (BattleSide::*append)(BattleList<T>&) const) const {
    // Values below kSideAll also mean both sides. A higher value that is neither side gives an
    // empty list.
    const bool both = side <= BattleGrid::kSideAll;
    BattleList<T> list;
    if (both || side == BattleGrid::kSidePlayer) (m_PlayerSide.*append)(list);
    if (both || side == BattleGrid::kSideEnemy) (m_EnemySide.*append)(list);
    return list;
}

BattleList<BattleEntity> SimulationLayout::getEntities(int side) const {
    return listOver(side, &BattleSide::getEntities);
}

BattleList<BattleEntity> SimulationLayout::getActiveEntities(int side) const {
    return listOver(side, &BattleSide::getActiveEntities);
}

BattleList<IBattleTarget> SimulationLayout::getTargets(int side) const {
    return listOver(side, &BattleSide::getTargets);
}

BattleList<IBattleAttacker> SimulationLayout::getAttackers(int side) const {
    return listOver(side, &BattleSide::getAttackers);
}

BattleList<BattleTreasure> SimulationLayout::getTreasures(int side) const {
    return listOver(side, &BattleSide::getTreasures);
}

BattleList<BattleEntity> SimulationLayout::getEntitiesByShape(int side, int position, int shapeId) const {
    BattleList<BattleEntity> entities;
    if (const Ref<MonsterModShape> shape = MonsterManager::getShape(shapeId)) {
        for (const Ref<IntPoint>& cell : shape->m_Positions) {
            // An empty cell makes getEntity return null. This relies on add leaving nulls out,
            // because getActiveEntitiesByShape uses the elements untested.
            entities.add(getEntity(side, BattleGrid::offsetPosition(position, cell->m_X, cell->m_Y)));
        }
    }
    return entities;
}

BattleList<BattleEntity> SimulationLayout::getActiveEntitiesByShape(int side, int position, int shapeId) const {
    BattleList<BattleEntity> active;
    for (BattleEntity* entity : getEntitiesByShape(side, position, shapeId)) {
        if (entity->isActive()) active.add(entity);
    }
    return active;
}

BattleList<BattleMonster> SimulationLayout::getMonstersByElement(int side, int elementId) const {
    BattleList<BattleMonster> monsters;
    // Needs one of the two sides: with kSideAll, getEntity returns null at each position and the
    // list stays empty.
    for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
        BattleEntity* entity = getEntity(side, position);
        BattleMonster* monster = entity ? entity->asMonster() : nullptr;
        if (monster && monster->getElementId() == elementId) monsters.add(monster);
    }
    return monsters;
}

double SimulationLayout::getDamageFalloff(std::uint32_t distance) {
    // Distance 0 gives 1 and distance 2 gives 0.15. Distance 7 is cut to the last index, 3, and
    // gives 0.05, so far targets still take a little.
    return kDamageFalloff[std::min<std::size_t>(distance, std::size(kDamageFalloff) - 1)];
}

// ---- Changes ----

void SimulationLayout::announce(const char* type, BattleEntity& entity, double heal) {
    BattleEvent event(type);
    event.m_TargetEntity = entity;
    event.m_Heal = toInt(heal);
    dispatchEvent(event);
}

bool SimulationLayout::addEntity(BattleEntity& entity) {
    BattleSide* side = getBattleSide(entity.getSide());
    if (!side || !side->addEntity(entity)) return false;
    announce(BattleEvent::kAddEntity, entity);
    return true;
}

Ref<BattleEntity> SimulationLayout::removeEntity(int side, int position) {
    if (!BattleGrid::isSide(side)) return nullptr;
    // The Ref keeps the entity alive through the event and for the caller, although the side has
    // let go of it.
    const Ref<BattleEntity> removed = getBattleSide(side)->removeEntityPosition(position);
    if (removed) announce(BattleEvent::kRemoveEntity, *removed);
    return removed;
}

void SimulationLayout::setLunarJackAmount(int side, BattleTreasureSource& source) {
    if (!BattleGrid::isSide(side)) return;
    // The side gets its source before the chests, so listeners to their add events find it in
    // place. A chest that the side refuses does not stop the later rows.
    getBattleSide(side)->setTreasureSource(source);
    for (int row = 0; row < BattleGrid::kMaxRows; ++row) {
        if (BattleGrid::hasChest(source.getOptions(), row)) addTreasure(side, row, source);
    }
}

Ref<BattleTreasure> SimulationLayout::addTreasure(int side, int row, BattleTreasureSource& source) {
    const Ref<BattleTreasure> treasure = make<BattleTreasure>(source);
    treasure->setSide(side);
    // A chest's position is its row number. The side must be one of the two, as setLunarJackAmount
    // has tested, because the pointer from getBattleSide is used unchecked.
    treasure->setPosition(row);
    if (!getBattleSide(side)->addTreasure(*treasure)) return nullptr;
    announce(BattleEvent::kAddEntity, *treasure);
    return treasure;
}

void SimulationLayout::applyDamage(BattleAttackInfo& attack) {
    // Health changes before the event, so listeners read the health after the blow, and a kill
    // event follows the damage event. The event points at the caller's blow, so a listener must
    // not keep that pointer.
    attack.getDefender().adjustHealth(-attack.getFinalDamage());
    BattleEvent event(BattleEvent::kTakeDamage);
    event.m_AttackInfo = &attack;
    dispatchEvent(event);
    checkTargetDead(attack.getDefender());
}

bool SimulationLayout::checkTargetDead(IBattleTarget& target) {
    if (target.isActive()) return false;
    // A fallen attacker drops its own target, so a later revive does not resume the old order.
    if (IBattleAttacker* attacker = target.entity().asAttacker()) attacker->setTarget(nullptr);
    announce(BattleEvent::kKillMonster, target.entity());
    return true;
}

bool SimulationLayout::applyHeal(IBattleTarget& target, double heal) {
    // A chest has hits, not health: a heal aimed at its slot is no blow.
    if (!target.isActive() || target.entity().asTreasure()) return false;
    target.adjustHealth(heal);
    announce(BattleEvent::kTakeHeal, target.entity(), heal);
    return true;
}

bool SimulationLayout::applyRevive(IBattleTarget& target, double health) {
    if (target.isActive()) return false;
    target.revive(health);
    announce(BattleEvent::kReviveMonster, target.entity(), health);
    return true;
}

Ref<BattleStatusEffect> SimulationLayout::applyStatusEffect(BattleEntity* target, int statusId) {
    if (!target || !target->canHaveStatusEffect()) return nullptr;
    const Ref<MonsterStatusVO> status = MonsterManager::getStatus(statusId);
    if (!status) return nullptr;

    BattleEvent event(BattleEvent::kApplyStatus);
    // The target takes the effect before the dispatch, so listeners already find it on the entity.
    event.m_Status = make<BattleStatusEffect>(*status);
    target->newStatusEffect(*event.m_Status);
    dispatchEvent(event);
    return event.m_Status;
}

void SimulationLayout::applySkill(BattleSkill& skill) {
    // A skill's effects can raise further skills, which arrive here one level deeper. Eight may
    // nest; a ninth returns with neither effect nor event, which ends chains of skills that set
    // each other off.
    if (m_SkillDepth == kMaxSkillDepth) return;
    ++m_SkillDepth;
    skill.applySkill();
    --m_SkillDepth;

    // Sent once the skill's effects are done, so a nested skill is announced before the one that
    // raised it.
    BattleEvent event(BattleEvent::kApplySkill);
    event.m_Skill = &skill;
    dispatchEvent(event);
}

}  // namespace driftkin
