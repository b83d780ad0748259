/*
 * Runs a think loop on battle ticks: update waits for m_NextActionTime, scores the ready attackers
 * against the enemy's beasts, picks a pair by difficulty and holds it as m_PendingAttack until its
 * tick comes. The plan is then checked again and handed to the simulation. PlayerAI puts the
 * targets stored on its attackers first and falls back on this loop if random attacks are allowed.
 * Both ways share m_NextActionTime, so a carried out order also delays the automatic choice.
 */
#include "game/battle/simulation/BattleAI.h"

#include "game/battle/simulation/TimeActiveSimulation.h"
#include "managers/battle/ElementManager.h"
#include "platform/core/Random.h"

namespace driftkin {

namespace {

/// A delay's base grows by a random number of ticks below this.
constexpr int kDelayJitter = 3;

/// The first of those that shut soonest; null when there is none.
IBattleTarget* chestShuttingFirst(const BattleList<IBattleTarget>& chests) {
    // Each entry must be a chest, since asTreasure() is used unchecked; chooseAttack makes sure of
    // that first.
    const auto first = std::ranges::min_element(
        chests, {}, [](IBattleTarget* chest) { return chest->entity().asTreasure()->getActiveTime(); });
    return first == chests.end() ? nullptr : *first;
}

bool isChest(IBattleTarget* target) {
    return target->entity().asTreasure() != nullptr;
}

}  // namespace

BattleAI::BattleAI(TimeActiveSimulation& simulation, int mySide, int enemySide)
    : m_Simulation(simulation), m_MySide(mySide), m_EnemySide(enemySide) {
    setDifficulty(kDifficultyMedium);
}

void BattleAI::restart() {
    // This also wipes the delay of an earlier setDifficulty, so an opening delay needs a new call
    // after the restart.
    m_NextActionTime = 0;
    m_PendingAttack.reset();
}

void BattleAI::setDifficulty(int difficulty) {
    m_Difficulty = difficulty;
    adjustActionTime(kTimeFirstMove);
}

double BattleAI::difficultyPercent() const {
    return static_cast<double>(m_Difficulty) / kDifficultyBest;
}

// At difficulty 50 a base of 12 with a jitter of 2 gives 14 * 0.5 = 7 ticks; at 100 the result is
// 0.
int BattleAI::delay(int baseTicks) const {
    const int jitter = toInt(Random::next() * kDelayJitter);
    return toInt((baseTicks + jitter) * (static_cast<double>(kDifficultyBest - m_Difficulty) / kDifficultyBest));
}

void BattleAI::adjustActionTime(int baseTicks) {
    m_NextActionTime += delay(baseTicks);
}

void BattleAI::scheduleNextThink() {
    // Counting from the present tick keeps a late think from being followed by a burst of overdue
    // ones.
    m_NextActionTime = m_Simulation.getBattleTime();
    adjustActionTime(kTimeThink);
}

BattleList<IBattleAttacker> BattleAI::readyAttackers() const {
    BattleList<IBattleAttacker> ready;
    for (IBattleAttacker* attacker : m_Simulation.getAttackers(m_MySide)) {
        if (attacker->isAttackReady(m_Simulation.getBattleTime())) ready.add(attacker);
    }
    return ready;
}

void BattleAI::update() {
    const int now = m_Simulation.getBattleTime();
    if (m_PendingAttack) {
        if (m_PendingAttack->m_AttackTime <= now) carryOutPlan();
        return;
    }
    if (m_NextActionTime > now) return;
    // Booked before the draw and the choice, so that each early return below still waits a full
    // think.
    scheduleNextThink();
    if (Random::next() > kForgetChance) return;

    const std::optional<AttackResult> chosen = chooseAttack(readyAttackers());
    if (!chosen) return;
    m_PendingAttack.emplace(m_Simulation);
    m_PendingAttack->setAttacker(chosen->m_Attacker);
    m_PendingAttack->setDefender(*chosen->m_Target);
    // Even with no delay the plan runs at the next update at the earliest, as the pending check
    // above has already been passed.
    m_PendingAttack->m_AttackTime = now + delay(kTimeAttack);
    // Takes back the wait booked above. Otherwise PlayerAI::update, which returns while
    // m_NextActionTime lies ahead, would reach the plan too late.
    m_NextActionTime = now;
}

void BattleAI::carryOutPlan() {
    IBattleAttacker* attacker = m_PendingAttack->getAttacker();
    IBattleTarget& target = m_PendingAttack->getDefender();
    m_PendingAttack.reset();
    // Either side may have been knocked out since the plan was made. A dropped plan still costs a
    // think.
    if (attacker->isActive() && canBeHit(target)) m_Simulation.startAttackWithCheck(attacker, &target);
    scheduleNextThink();
}

bool BattleAI::canBeHit(IBattleTarget& target) const {
    // A chest whose row was revived is open but covered: a move against it would replay against the beast in its slot.
    return m_Simulation.getActiveEntity(target.getSide(), target.getPosition()) == &target.entity();
}

std::optional<BattleAI::AttackResult> BattleAI::chooseAttack(const BattleList<IBattleAttacker>& attackers) {
    if (attackers.empty()) return std::nullopt;
    const BattleList<IBattleTarget> targets = m_Simulation.getTargets(m_EnemySide);
    // This also holds for an empty list, where no chest is found and nothing is chosen. Any blow
    // counts as one hit on a chest, so the first ready attacker will do.
    if (std::ranges::all_of(targets, isChest)) {
        IBattleTarget* chest = chestShuttingFirst(targets);
        return chest ? std::optional(AttackResult{0, &attackers[0], chest}) : std::nullopt;
    }

    m_AttackResults.clear();
    for (IBattleAttacker* attacker : attackers) {
        for (IBattleTarget* target : targets) {
            if (isChest(target)) continue;
            const AttackResult result{score(*attacker, *target), attacker, target};
            // Keeps the list sorted from worst to best, which pickByDifficulty relies on; equal
            // scores stay in the order they were found.
            const auto place = std::ranges::upper_bound(m_AttackResults, result.m_Score, {}, &AttackResult::m_Score);
            m_AttackResults.insert(place, result);
        }
    }
    return pickByDifficulty();
}

// Adds up the blows of one attack. A strong blow of 50 that kills is worth 50 * 2 * 5 = 500, a
// normal one of 50 that does not is worth 60, and a weak one keeps its plain damage.
double BattleAI::score(IBattleAttacker& attacker, IBattleTarget& target) const {
    double sum = 0;
    for (BattleAttackInfo& blow : m_Simulation.getAttackInfo(attacker, target)) {
        blow.calculateInfo();
        double worth = blow.getFinalDamage();
        const double elementMod = blow.elementMod();
        if (elementMod > ElementManager::kDamageNormal) {
            worth *= kMultElementStrong;
        } else if (elementMod > ElementManager::kDamageWeak) {
            worth *= kMultElementNormal;
        }
        if (blow.killShot()) worth *= kMultKill;
        sum += worth;
    }
    return sum;
}

BattleAI::AttackResult BattleAI::pickByDifficulty() const {
    const int count = static_cast<int>(m_AttackResults.size());
    if (count == 1) return m_AttackResults.front();
    // A window that slides from the worst pair, over all of them, to the best.
    const double low = clampTo(difficultyPercent() * 2 - 1, 0, 1);
    const double high = clampTo(difficultyPercent() * 2, 0, 1);
    const double place = low + (high - low) * Random::next();
    // At difficulty 100 the place is 1 and would point just past the end, hence the cap. The list
    // must not be empty.
    return m_AttackResults[std::min(toInt(place * count), count - 1)];
}

PlayerAI::PlayerAI(TimeActiveSimulation& simulation, int mySide, int enemySide)
    : BattleAI(simulation, mySide, enemySide) {
    setDifficulty(kDifficultyAutoBattle);
}

void PlayerAI::setTarget(IBattleAttacker* attacker, IBattleTarget* target) {
    if (attacker && target && attacker->getSide() != target->getSide()) attacker->setTarget(target);
}

bool PlayerAI::checkTarget(IBattleAttacker& attacker) {
    if (IBattleTarget* target = attacker.getTarget(); target && canBeHit(*target)) return true;
    attacker.setTarget(nullptr);
    return false;
}

void PlayerAI::checkAllTargets() {
    for (IBattleAttacker* attacker : m_Simulation.getAttackers(m_MySide)) checkTarget(*attacker);
}

void PlayerAI::update() {
    if (m_NextActionTime > m_Simulation.getBattleTime()) return;
    for (IBattleAttacker* attacker : readyAttackers()) {
        // An attacker without a valid order is passed over, so it cannot hold up the orders of
        // those after it.
        if (!checkTarget(*attacker)) continue;
        scheduleNextThink();
        m_Simulation.startAttackWithCheck(attacker, attacker->getTarget());
        // An order is good for one attack, and one order is carried out per think.
        attacker->setTarget(nullptr);
        return;
    }
    // Reached only when no ready attacker has an order. No think is booked here, so with random
    // attacks off a new order can start at the next update.
    if (m_RandomAttacks) BattleAI::update();
}

}  // namespace driftkin
