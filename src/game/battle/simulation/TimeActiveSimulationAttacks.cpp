/*
 * Carries an attack from the strike until its blows land. startAttackWithCheck turns one attack
 * into a blow per struck target; each blow enters m_PendingAttacks, moves to m_ActiveAttacks when
 * it fires and is erased once handled. updateAttacks drives both lists by m_BattleTime. A blow's
 * m_AttackTime is its firing time while it waits behind another and its landing time once it is
 * active.
 */
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "managers/beasts/MonsterModShape.h"

namespace driftkin {

namespace {

const BattleAttackInfo* lastBlowOf(const IBattleAttacker* attacker, const std::pmr::list<BattleAttackInfo>& blows) {
    const auto found = std::ranges::find(blows.rbegin(), blows.rend(), attacker, &BattleAttackInfo::getAttacker);
    return found == blows.rend() ? nullptr : &*found;
}

}  // namespace

bool TimeActiveSimulation::startAttackWithCheck(IBattleAttacker* attacker, IBattleTarget* defender) {
    if (!attacker || !defender || m_Ended) return false;
    if (!attacker->isAttackReady(m_BattleTime) || !attacker->isActive()) return false;

    // The attack goes on even if this knocks the attacker out.
    if (IBattleTarget* self = attacker->entity().asTarget()) {
        if (const int damage = attacker->getPerTurnDamage(); damage > 0) startDamage(nullptr, *self, damage);
    }
    // Set before startAttack, because the first blow may fire inside that call, and its listeners
    // then already see the new times and no target.
    attacker->setAttackTime(m_BattleTime + attacker->getSpeed());
    attacker->setLastAttackTime(m_BattleTime);
    attacker->setTarget(nullptr);
    startAttack(*attacker, *defender);
    attacker->addTurnCount();
    return true;
}

void TimeActiveSimulation::startAttack(IBattleAttacker& attacker, IBattleTarget& defender) {
    for (BattleAttackInfo& blow : getAttackInfo(attacker, defender)) startAttackInternal(std::move(blow));
}

std::pmr::vector<BattleAttackInfo> TimeActiveSimulation::getAttackInfo(IBattleAttacker& attacker,
                                                                       IBattleTarget& defender) {
    std::pmr::vector<BattleAttackInfo> blows(&m_BlowMemory);
    const auto addBlow = [&](IBattleTarget& struck, int distance) {
        BattleAttackInfo& blow = blows.emplace_back(*this);
        blow.setAttacker(&attacker);
        blow.setDefender(struck);
        blow.m_DamageMod = getDamageFalloff(distance);
    };

    const Ref<MonsterModShape> shape = attacker.getAttackShape();
    if (!shape || defender.entity().asTreasure()) {
        addBlow(defender, 0);
        return blows;
    }
    blows.reserve(BattleGrid::kMaxSideCount);
    for (const Ref<IntPoint>& cell : shape->m_Positions) {
        const int position = BattleGrid::offsetPosition(defender.getPosition(), cell->m_X, cell->m_Y);
        BattleEntity* entity = getEntity(defender.getSide(), position);
        if (entity && entity->asTarget() && !entity->asTreasure()) {
            // The distance counts steps along both axes: a cell at (1, -1) gets the falloff for 2.
            // Cells with no target and treasures add no blow, so the result can be empty.
            addBlow(*entity->asTarget(), std::abs(cell->m_X) + std::abs(cell->m_Y));
        }
    }
    return blows;
}

void TimeActiveSimulation::startDamage(IBattleAttacker* attacker, IBattleTarget& defender, double damage) {
    BattleAttackInfo blow(*this);
    blow.setAttacker(attacker);
    blow.setDefender(defender);
    blow.setDamage(damage);
    blow.applyAttack();
}

void TimeActiveSimulation::startAttackInternal(BattleAttackInfo&& blow) {
    // Looked up before the insert, or the blow would find itself. Pending blows are searched first
    // because they stand later in line than active ones. When an idle attacker starts three blows
    // at time T, the first fires now and lands after T + kAttackTime, the second is due
    // kMultiAttackDelay later than that, and the third one more delay after the second.
    const BattleAttackInfo* previous = lastBlowOf(blow.getAttacker(), m_PendingAttacks);
    if (!previous) previous = lastBlowOf(blow.getAttacker(), m_ActiveAttacks);

    const auto queued = m_PendingAttacks.insert(m_PendingAttacks.end(), std::move(blow));
    if (previous) {
        queued->m_AttackTime = previous->m_AttackTime + kMultiAttackDelay;
    } else {
        fireAttack(queued);
    }
}

void TimeActiveSimulation::fireAttack(Blows::iterator blow) {
    // The defender may have dropped out while the blow waited; the blow then goes without skills
    // or event.
    if (!blow->getDefender().isActive()) {
        m_PendingAttacks.erase(blow);
        return;
    }
    blow->m_AttackTime = m_BattleTime + kAttackTime;
    // Moved before the skills run, so that a bonus attack they start finds this blow and queues
    // behind it. The splice keeps the iterator valid.
    m_ActiveAttacks.splice(m_ActiveAttacks.end(), m_PendingAttacks, blow);
    blow->checkAttackSkill();
    blow->checkAllyAttackSkill();
    blow->applyPendingSkills(MonsterSkillVO::kTimingAttackStart);

    BattleEvent event(BattleEvent::kStartAttack);
    // Listeners get the listed blow itself, so a change to its m_DamageMod counts when it lands.
    event.m_AttackInfo = &*blow;
    dispatchEvent(event);
}

void TimeActiveSimulation::handleAttack(BattleAttackInfo& blow) {
    if (m_Ended || !blow.getDefender().isActive()) return;
    blow.checkDefendSkill();
    blow.checkAllyDefendSkill();
    blow.applyAttack();
}

void TimeActiveSimulation::updateAttacks() {
    // Skills may append blows to either list meanwhile, but those are never due in the same tick.
    for (auto next = m_PendingAttacks.begin(); next != m_PendingAttacks.end();) {
        // Steps on first, since fireAttack either erases this node or moves it to the other list.
        const auto blow = next++;
        if (blow->m_AttackTime < m_BattleTime) fireAttack(blow);
    }
    for (auto next = m_ActiveAttacks.begin(); next != m_ActiveAttacks.end();) {
        const auto blow = next++;
        if (blow->m_AttackTime >= m_BattleTime) continue;
        // It stays listed while it lands, so that a bonus attack by the same beast queues behind it.
        handleAttack(*blow);
        m_ActiveAttacks.erase(blow);
    }
}

}  // namespace driftkin
