/*
 * Replays a recorded battle by feeding its orders back to a simulation. `start` sorts the orders
 * by tick and subscribes to the simulation's events; each event then looks up the orders for the
 * present tick, issues them and checks for the end. `start` must come first, as the lookup relies
 * on the sorting.
 */
#include "game/battle/simulation/BattlePlayback.h"

#include "game/battle/BattleItem.h"
#include "game/battle/simulation/TimeActiveSimulation.h"

namespace driftkin {

namespace {

constexpr auto kTimeOf = [](const auto& order) { return order->m_Time; };

}  // namespace

BattlePlayback::BattlePlayback(BattleRecordData& record, TimeActiveSimulation& simulation)
    : m_Record(record), m_Simulation(simulation), m_Moves(record.m_Attacks), m_Items(record.m_Items) {}

void BattlePlayback::start() {
    // Stable, so orders of the same tick keep their sequence from the record.
    std::ranges::stable_sort(m_Moves, {}, kTimeOf);
    std::ranges::stable_sort(m_Items, {}, kTimeOf);
    m_Simulation->addEventListener(BattleEvent::kUpdateTime, this, &BattlePlayback::issueOrders);
    m_Simulation->addEventListener(BattleEvent::kBattlePreStart, this, &BattlePlayback::issueOrders);
}

void BattlePlayback::stop() {
    if (m_Simulation) m_Simulation->removeEventListenersOf(*this);
}

void BattlePlayback::issueOrders() {
    TimeActiveSimulation& simulation = *m_Simulation;
    const int now = simulation.getBattleTime();
    // Only an exact tick matches: with moves at 3, 5, 5 and 8, tick 5 yields the middle two. Moves
    // go before items of the same tick.
    for (const Ref<BattlePlayerMove>& move : std::ranges::equal_range(m_Moves, now, {}, kTimeOf)) {
        BattleEntity* attacker = simulation.getEntity(move->m_AttackerSide, move->m_AttackerPos);
        BattleEntity* defender = simulation.getEntity(move->m_DefenderSide, move->m_DefenderPos);
        if (attacker && defender) simulation.startAttackWithCheck(attacker->asAttacker(), defender->asTarget());
    }
    for (const Ref<BattlePlayerItem>& use : std::ranges::equal_range(m_Items, now, {}, kTimeOf)) {
        BattleEntity* target = simulation.getEntity(use->m_TargetSide, use->m_TargetPos);
        if (target) simulation.useItem(*BattleItem::itemFromItemInfo(use->m_ItemId, use->m_ItemUpgrade), *target);
    }
    if (now >= m_Record->m_EndTime) simulation.endBattle();
}

}  // namespace driftkin
