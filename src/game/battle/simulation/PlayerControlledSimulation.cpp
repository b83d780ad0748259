/*
 * Runs a battle steered by a player and keeps a record from which it can be replayed. Each update
 * advances the battle and, while it runs, lets the two AIs act for their sides. Orders that the
 * base class accepts are written down with their tick, and the battle's end adds the outcome. Bit
 * masks by slot track which beasts wait for an order, which have been passed, and which have tried
 * to attack. `start` must create the record before anything is written to it.
 */
#include "game/battle/simulation/PlayerControlledSimulation.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"

namespace driftkin {

namespace {

std::uint32_t slotBit(const IBattleEntity& entity) {
    // Position 3 gives 8. The side is not in the bit, so a mask may hold beasts of one side only.
    return 1u << entity.getPosition();
}

bool partyIsEfficient(const Player& player) {
    const int room = player.getTotalSpaceShipSize() - player.getCurrentSpaceShipSize();
    if (room == 0 || player.getNumPetsInParty() == Player::kMaxPetsInParty) return true;
    return std::ranges::none_of(player.pets, [&](const Ref<Pet>& pet) {
        // The party is inefficient if a beast left out could still join: with 2 slots of room, one
        // that needs 2 counts and one that needs 3 does not.
        return pet && !player.petInParty(pet->getIndex()) && !pet->inBreeding() && pet->tag->spaceShipSlots() <= room;
    });
}

int highestLevel(const ValueList& party) {
    int highest = 0;
    for (const Value& beast : party) highest = std::max(highest, beast["level"].asInt());
    return highest;
}

}  // namespace

PlayerControlledSimulation::PlayerControlledSimulation(int backgroundId)
    : m_PlayerAi(*this, BattleGrid::kSidePlayer, BattleGrid::kSideEnemy),
      m_EnemyAi(*this, BattleGrid::kSideEnemy, BattleGrid::kSidePlayer),
      m_BackgroundId(backgroundId) {}

void PlayerControlledSimulation::start() {
    startRecord();
    setPlayerAutoAttack(false);
}

void PlayerControlledSimulation::restart() {
    m_PlayerAi.restart();
    m_EnemyAi.restart();
    TimeActiveSimulation::restart();

    // Held because `startRecord` replaces the record. The values copied below come from
    // `setLunarJackAmount` and would otherwise be lost.
    const Ref<BattleRecordData> previous = m_Record;
    startRecord();
    m_Record->m_LunarJack = previous->m_LunarJack;
    m_Record->m_ChestOptions = previous->m_ChestOptions;
    // Returns the AI to the player's own setting, since a lunar frenzy turns random attacks on
    // without touching `m_AutoAttack`.
    setPlayerAutoAttack(m_AutoAttack);
}

void PlayerControlledSimulation::startRecord() {
    m_Record = make<BattleRecordData>();
    m_Record->m_Seed = getStartSeed();
    m_Record->m_BackgroundId = m_BackgroundId;
}

void PlayerControlledSimulation::updateInternal() {
    TimeActiveSimulation::updateInternal();
    // The battle may no longer be running after the base update, and then neither AI may act.
    if (!isRunning()) return;
    m_EnemyAi.update();
    m_PlayerAi.update();
}

// ---- Orders ----

void PlayerControlledSimulation::setPlayerAttack(IBattleAttacker* attacker, IBattleTarget* defender) {
    m_PlayerAi.setTarget(attacker, defender);
}

void PlayerControlledSimulation::setPlayerTarget(IBattleTarget* defender) {
    for (IBattleAttacker* attacker : getAttackers(BattleGrid::kSidePlayer)) setPlayerAttack(attacker, defender);
}

void PlayerControlledSimulation::setPlayerAutoAttack(bool enabled) {
    m_AutoAttack = enabled;
    m_PlayerAi.setRandomAttacks(enabled);
}

bool PlayerControlledSimulation::isBattlePaused() {
    if (isLunarFrenzy() || m_AutoAttack || !m_PauseIfAttackersWaiting) return false;
    // The ready mask is rebuilt here, and a pass is cleared once its beast is found no longer
    // waiting, so it does not carry over to the next turn. With slots 0 and 2 ready the mask is 5;
    // passing slot 0 leaves 4, and the battle stays paused.
    m_AttackersReady = 0;
    for (const IBattleAttacker* attacker : getAttackers(BattleGrid::kSidePlayer)) {
        if (attacker->isAttackReady(getBattleTime()) && !attacker->getTarget() && !attacker->isAtbFrozen()) {
            m_AttackersReady |= slotBit(*attacker);
        } else {
            m_AttackersPassing &= ~slotBit(*attacker);
        }
    }
    return (m_AttackersReady & ~m_AttackersPassing) != 0;
}

void PlayerControlledSimulation::playerPassesForAllReadyAttackers() {
    // Uses the ready mask left by the last `isBattlePaused`, so beasts that became ready since are
    // not included.
    if (m_PauseIfAttackersWaiting) m_AttackersPassing |= m_AttackersReady;
}

bool PlayerControlledSimulation::isBattleAttackerPassing(const IBattleAttacker& attacker) const {
    // The side is checked because an enemy in the same slot has the same bit.
    return attacker.getSide() == BattleGrid::kSidePlayer && (m_AttackersPassing & slotBit(attacker)) != 0;
}

void PlayerControlledSimulation::startLunarFrenzy() {
    TimeActiveSimulation::startLunarFrenzy();
    m_PlayerAi.setRandomAttacks(true);
}

bool PlayerControlledSimulation::checkTargetDead(IBattleTarget& target) {
    if (!TimeActiveSimulation::checkTargetDead(target)) return false;
    // Beasts may still be set on the target that has just died.
    m_PlayerAi.checkAllTargets();
    return true;
}

bool PlayerControlledSimulation::canUseItem(const BattleItem& item) const {
    return hasItem(item) && TimeActiveSimulation::canUseItem(item);
}

// ---- The record ----

void PlayerControlledSimulation::setLunarJackAmount(int side, BattleTreasureSource& source) {
    if (side == BattleGrid::kSideEnemy) {
        m_Record->m_LunarJack = source.getTotalLunar();
        m_Record->m_ChestOptions = source.getOptions();
    }
    TimeActiveSimulation::setLunarJackAmount(side, source);
}

void PlayerControlledSimulation::startBattle() {
    TimeActiveSimulation::startBattle();
    m_Record->setEntities(getEntities());
    m_Record->setStartActions(m_StartActions);
}

void PlayerControlledSimulation::endBattle() {
    TimeActiveSimulation::endBattle();
    m_Record->m_Outcome = isVictory() ? BattleRecordData::kOutcomeWin : BattleRecordData::kOutcomeLoss;
    // `BattlePlayback` ends the replay at this tick.
    m_Record->m_EndTime = getBattleTime();
}

bool PlayerControlledSimulation::startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* defender) {
    if (!attacker || !defender) return false;
    // For the report, trying counts.
    if (attacker->getSide() == BattleGrid::kSidePlayer) {
        m_AttackerTargetBitset |= slotBit(*attacker);
        if (ElementManager::isStrongAttack(attacker->getElementId(), defender->getElementId())) {
            m_SimpleBattleStats |= BattleReportStats::kExecuteStrongElementAttack;
        }
    }
    // Only an accepted attack becomes a move, so that a replay does not repeat refused ones.
    if (!TimeActiveSimulation::startAttackWithCheck(attacker, defender)) return false;
    m_Record->addMove(attacker->getSide(), attacker->getPosition(), defender->getSide(), defender->getPosition(),
                      getBattleTime());
    return true;
}

bool PlayerControlledSimulation::useItem(BattleItem& item, BattleEntity& target) {
    if (!TimeActiveSimulation::useItem(item, target)) return false;
    m_Record->addItem(item.getItemId(), item.getItemUpgrade(), target.getSide(), target.getPosition(), getBattleTime());
    return true;
}

// ---- The report ----

bool PlayerControlledSimulation::everyBeastAttacked() const {
    // An empty side passes, as there is no beast that failed to attack.
    return std::ranges::all_of(getEntities(BattleGrid::kSidePlayer), [&](const BattleEntity* beast) {
        return (m_AttackerTargetBitset & slotBit(*beast)) != 0;
    });
}

std::uint32_t PlayerControlledSimulation::report(const Player& player) {
    if (partyIsEfficient(player)) m_SimpleBattleStats |= BattleReportStats::kPartyEfficient;
    // Equal highest levels do not set the flag; an empty party counts as level 0.
    if (highestLevel(m_Record->m_PlayerMonsters) > highestLevel(m_Record->m_EnemyMonsters)) {
        m_SimpleBattleStats |= BattleReportStats::kHigherLevelBeasts;
    }
    if (everyBeastAttacked()) m_SimpleBattleStats |= BattleReportStats::kBeastAssignedTarget;
    // A battle on automatic chooses its own targets: the advice to tap an enemy is for one steered by hand.
    return m_AutoAttack ? m_SimpleBattleStats | BattleReportStats::kBeastAssignedTarget : m_SimpleBattleStats;
}

}  // namespace driftkin
