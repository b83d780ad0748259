/*
 * Runs the battle in ticks on top of the grid. A frame calls update, which repeats updateInternal
 * as often as the speed says; a running tick advances the battle time, then works through timed
 * skills, blows, entities, chests and the outcome. Nothing runs until startBattle, which reads the
 * start seed, so a replay must set its seed before that call. Skills raised here can lead back
 * into the overridden changes to the grid, which may raise more. checkOutcome leads to victory,
 * frenzy and the end, after which battle time stands still until a restart and a new start.
 */
#include "game/battle/simulation/TimeActiveSimulation.h"

#include "engine/util/Rand.h"
#include "engine/util/RandUtils.h"
#include "game/battle/BattleItem.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "game/screen/Game.h"
#include "managers/beasts/MonsterManager.h"

namespace driftkin {

namespace {

// Converts the victory time for reporting and does not pace the ticks, which follow the frames and
// m_Speed.
constexpr double kMillisecondsPerTick = 33.3;
/// The attack time of the fastest beasts at the start.
constexpr int kFirstAttackTime = 120;

/// The picks of start actions have a generator of their own, so that they replay without shifting the battle's draws.
Rand startActionPicks(std::uint32_t battleSeed) {
    // The remainder plus 1 lies between 1 and kMod - 1, so the generator is not seeded with 0.
    // Another salt would change the picks that belong to a given battle seed.
    constexpr std::uint32_t kSalt = 0x2F6B5D39;
    return Rand((battleSeed ^ kSalt) % (RandUtils::kMod - 1) + 1, Rand::kRandSeedInitializeSpin);
}

/// The fewer beasts are left to hit the chests, the faster it goes.
int frenzySteps(int beastsLeft) {
    // Five or more beasts add no step, three or four add one, and two or fewer add two.
    // startLunarFrenzy turns these into at least 3, 4 or 5 ticks per frame.
    if (beastsLeft >= 5) return 0;
    return beastsLeft >= 3 ? 1 : 2;
}

/// For a trigger that the whole grid hears, the friend is the entity concerned if it is an ally, else the owner.
BattleEntity* friendFor(BattleEntity& owner, BattleEntity& concerned) {
    return concerned.getSide() == owner.getSide() ? &concerned : &owner;
}

}  // namespace

void TimeActiveSimulation::restart() {
    m_ContinuousTime = m_BattleTime = m_VictoryTime = 0;
    m_Started = m_Ended = m_LunarFrenzy = false;
    // Undoes a frenzy, which raises m_Speed but not m_LastSpeed. The start actions are kept and
    // apply again at the next start.
    m_Speed = m_LastSpeed;
    m_PendingAttacks.clear();
    m_ActiveAttacks.clear();
    m_ItemCooldowns.clear();
    SimulationLayout::restart();
}

// ---- The tick ----

void TimeActiveSimulation::update() {
    if (!Game::IsActive()) return;
    // m_Speed is read anew before each tick, so a frenzy takes effect within the frame. If the
    // first tick at speed 1 sets it to 4, three more ticks follow at once.
    for (int tick = 0; tick < m_Speed; ++tick) updateInternal();
}

void TimeActiveSimulation::updateHeld() {
    if (!Game::IsActive()) return;
    // Adds what the ticks of a normal frame would have added, so animations keep their pace.
    m_ContinuousTime += m_Speed;
}

void TimeActiveSimulation::updateInternal() {
    ++m_ContinuousTime;
    if (!isRunning()) return;
    // Advances before the steps, so they share one tick number, and the first running tick is 1.
    ++m_BattleTime;

    raiseAgainstOtherSide(SkillTrigger::kOnTime);
    holdFrozenTimers();
    updateAttacks();
    for (BattleEntity* entity : getActiveEntities()) updateEntity(*entity);
    updateTreasures();
    // Comes after the other steps so that deaths from this tick's skills, blows and statuses
    // count. The time event still goes out for the tick that ends the battle.
    checkOutcome();
    dispatchEvent(BattleEvent(BattleEvent::kUpdateTime));
}

void TimeActiveSimulation::holdFrozenTimers() {
    for (IBattleAttacker* attacker : getAttackers()) {
        // Attack times are points in battle time, so moving one along with the clock keeps the
        // wait unchanged. At tick 100 with attack time 130, the next tick gives 101 and 131, still
        // 30 apart.
        if (attacker->isAtbFrozen()) attacker->adjustAttackTime(1);
    }
}

void TimeActiveSimulation::updateEntity(BattleEntity& entity) {
    if (IBattleTarget* target = entity.asTarget()) {
        // Damage comes before healing, so a target that it kills gets no heal, as applyHeal
        // refuses the inactive. Effects that run out at this tick are removed after both.
        if (const int damage = entity.getPerTimeDamage(m_BattleTime); damage > 0) startDamage(nullptr, *target, damage);
        if (const int heal = entity.getPerTimeHeal(m_BattleTime); heal > 0) applyHeal(*target, heal);
        entity.removeStatusEffectAtTime(m_BattleTime);
    }
    const IBattleAttacker* attacker = entity.asAttacker();
    // Compares two ticks to catch the moment when readiness begins. An attacker ready from tick
    // 120 raises its skills at 120; at 121 the test against 120 fails.
    if (attacker && attacker->isAttackReady(m_BattleTime) && !attacker->isAttackReady(m_BattleTime - 1)) {
        entity.forEachSkill(SkillTrigger::kOnReady,
                            [&](SkillRule& rule) { raiseSkill(rule, entity, &entity, entity); });
    }
}

void TimeActiveSimulation::updateTreasures() {
    for (const int side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        BattleSide& battleSide = *getBattleSide(side);
        for (int row = 0; row < BattleGrid::kMaxRows; ++row) battleSide.updateTreasure(row, m_BattleTime);
    }
}

void TimeActiveSimulation::checkOutcome() {
    const BattleSide& enemies = *getBattleSide(BattleGrid::kSideEnemy);
    // Chests do not delay the victory but do delay the end, which leaves time to hit them. If both
    // sides lose their last beast in one tick, the victory is still recorded, because this test
    // ignores the player's side.
    if (!enemies.hasActiveNonTreasureEntities()) setVictoryTime();
    if (!getBattleSide(BattleGrid::kSidePlayer)->hasActiveEntities() || !enemies.hasActiveEntities()) endBattle();
}

// ---- Start and end ----

void TimeActiveSimulation::startBattle() {
    if (m_Started) return;
    m_BattleTime = 0;
    m_Started = true;
    dispatchEvent(BattleEvent(BattleEvent::kBattlePreStart));

    Rand picks = startActionPicks(getStartSeed());
    // Statuses and bonus skills are applied before the attack times are set and the start triggers
    // raised, so added skills can answer those triggers. The actions share one generator, so their
    // order affects the picks.
    for (const Ref<StartBattleActionVO>& action : m_StartActions) applyStartAction(*action, picks);
    setMonsterStartTimes();
    raiseAgainstOtherSide(SkillTrigger::kBattleStart);
    raiseEntityStartSkills();
    dispatchEvent(BattleEvent(BattleEvent::kBattleStarted));
}

bool TimeActiveSimulation::hasStartAction(int type, int side) const {
    for (const Ref<StartBattleActionVO>& action : m_StartActions) {
        // Asking with kSideAll accepts an action for whichever side; asking with one side needs an
        // exact match.
        if (action->m_Type == type && (side == BattleGrid::kSideAll || action->m_Side == side)) return true;
    }
    return false;
}

void TimeActiveSimulation::applyStartAction(const StartBattleActionVO& action, Rand& picks) {
    BattleList<BattleEntity> entities;
    // Without a position the action covers the whole side, inactive entities included.
    if (action.m_Position == BattleGrid::kPositionUndefined) {
        entities = getEntities(action.m_Side);
    } else {
        entities.add(getEntity(action.m_Side, action.m_Position));
    }

    if (action.m_Type == StartBattleActionVO::kTypeStartStatus) {
        // One pick serves the whole list, so these entities all get the same status. Without a
        // pick nothing happens.
        const std::optional<int> statusId = picks.randomElementFromArray(action.m_Statuses);
        if (!statusId) return;
        for (BattleEntity* entity : entities) applyStatusEffect(entity, *statusId);
    } else if (action.m_Type == StartBattleActionVO::kTypeBonusAbilities) {
        const std::optional<int> skillId = picks.randomElementFromArray(action.m_Skills);
        const Ref<MonsterSkillVO> skill = skillId ? MonsterManager::getSkill(*skillId) : nullptr;
        if (!skill) return;
        for (BattleEntity* entity : entities) entity->addSkill(*skill);
    }
}

void TimeActiveSimulation::setMonsterStartTimes() {
    const BattleList<IBattleAttacker> attackers = getAttackers();
    // With one or two attackers the times stay as they are. Leaving here also ensures that the set
    // below has a first element.
    if (attackers.size() <= 2) return;

    std::set<int> periods;
    for (const IBattleAttacker* attacker : attackers) periods.insert(attacker->getSpeed());
    // The speed is a period, so the smallest is the fastest. Speeds 90, 120, 120 and 150 make
    // three groups with a step of 90 / 3 = 30, and first attacks at 120, 150, 150 and 180.
    const int step = toInt(roundHalfUp(static_cast<double>(*periods.begin()) / periods.size()));
    for (IBattleAttacker* attacker : attackers) {
        const auto group = static_cast<int>(std::distance(periods.begin(), periods.find(attacker->getSpeed())));
        attacker->setAttackTime(kFirstAttackTime + step * group);
    }
}

void TimeActiveSimulation::setVictoryTime() {
    // 0 stands for no victory yet, so the first recorded time is kept although checkOutcome calls
    // this again in later ticks.
    if (m_VictoryTime != 0) return;
    m_VictoryTime = m_BattleTime;
    startLunarFrenzy();
}

int TimeActiveSimulation::getVictoryTimeInMilliseconds() const {
    return toInt(m_VictoryTime * kMillisecondsPerTick);
}

void TimeActiveSimulation::startLunarFrenzy() {
    // Without an active enemy entity, such as a chest, there is nothing left to speed up for, and
    // the frenzy is not marked as begun.
    if (m_LunarFrenzy || !getBattleSide(BattleGrid::kSideEnemy)->hasActiveEntities()) return;
    const int steps = frenzySteps(getActiveEntities(BattleGrid::kSidePlayer).size());
    // The maximum keeps a faster speed that the player chose. With four beasts left the frenzy
    // asks for 3 + 1 * 1 = 4, so speed 1 becomes 4 and speed 6 stays.
    m_Speed = std::max(m_Speed, kSpeedLunarFrenzy + kSpeedLunarFrenzyInc * steps);
    m_LunarFrenzy = true;
    dispatchEvent(BattleEvent(BattleEvent::kLunarFrenzy));
}

void TimeActiveSimulation::endBattle() {
    if (m_Ended) return;
    // Set before the event, so a listener that calls endBattle again returns at once.
    m_Ended = true;
    dispatchEvent(BattleEvent(BattleEvent::kBattleEnded));
}

// ---- Skills outside a blow ----

void TimeActiveSimulation::raiseSkill(SkillRule& rule, BattleEntity& owner, BattleEntity* ally, BattleEntity& target) {
    // The skill lives on the stack for this call, so listeners must not keep a pointer to it.
    BattleSkill skill(*this);
    skill.init(rule, owner);
    skill.setFriend(ally);
    skill.setTarget(&target);
}

void TimeActiveSimulation::raiseAgainstOtherSide(SkillTrigger trigger) {
    const auto raise = [&](const BattleList<BattleEntity>& owners, const BattleList<BattleEntity>& opponents) {
        // The first active opponent serves as the target, so an empty side means that nothing is
        // raised.
        if (opponents.empty()) return;
        for (BattleEntity* owner : owners) {
            owner->forEachSkill(trigger, [&](SkillRule& rule) { raiseSkill(rule, *owner, owner, opponents[0]); });
        }
    };
    // Both lists are taken before the first skill runs, so what the player's skills do does not
    // change which enemies get their turn.
    const BattleList<BattleEntity> players = getActiveEntities(BattleGrid::kSidePlayer);
    const BattleList<BattleEntity> enemies = getActiveEntities(BattleGrid::kSideEnemy);
    raise(players, enemies);
    raise(enemies, players);
}

void TimeActiveSimulation::raiseEntityStartSkills() {
    const BattleList<BattleEntity> entities = getActiveEntities();
    for (BattleEntity* owner : entities) {
        owner->forEachSkill(SkillTrigger::kEntityBattleStart, [&](SkillRule& rule) {
            // The owner itself is among the others. With six active entities, one such rule is
            // raised six times.
            for (BattleEntity* other : entities) raiseSkill(rule, *owner, friendFor(*owner, *other), *other);
        });
    }
}

void TimeActiveSimulation::applyBlockSkills(BattleEntity* attacker, BattleEntity& blocker) {
    // Damage from a status has no attacker and raises nothing. Otherwise the rules come from the
    // blocker, while the attacker is passed as owner and friend and the blocker as target.
    if (!attacker || !BattleSkill::isValidTarget(blocker)) return;
    blocker.forEachSkill(SkillTrigger::kOnAttackBlocked,
                         [&](SkillRule& rule) { raiseSkill(rule, *attacker, attacker, blocker); });
}

// ---- Changes to the grid ----

bool TimeActiveSimulation::addEntity(BattleEntity& entity) {
    if (!SimulationLayout::addEntity(entity)) return false;
    // The add event goes out inside the base call, so its listeners run before the entity is given
    // its simulation.
    entity.setSimulation(*this);
    return true;
}

Ref<BattleTreasure> TimeActiveSimulation::addTreasure(int side, int row, BattleTreasureSource& source) {
    const Ref<BattleTreasure> treasure = SimulationLayout::addTreasure(side, row, source);
    if (treasure) treasure->setSimulation(*this);
    return treasure;
}

bool TimeActiveSimulation::applyHeal(IBattleTarget& target, double heal) {
    // Repeats the base's test because the skills below run before the heal and must not answer one
    // that will be refused. The base tests again afterwards, since those skills may have changed
    // the target.
    if (!target.isActive() || target.entity().asTreasure()) return false;
    BattleEntity& healed = target.entity();
    if (BattleSkill::isValidTarget(healed)) {
        for (BattleEntity* owner : getActiveEntities()) {
            owner->forEachSkill(SkillTrigger::kOnEntityHeal,
                                [&](SkillRule& rule) { raiseSkill(rule, *owner, friendFor(*owner, healed), healed); });
        }
    }
    return SimulationLayout::applyHeal(target, heal);
}

bool TimeActiveSimulation::applyRevive(IBattleTarget& target, double health) {
    if (!SimulationLayout::applyRevive(target, health)) return false;
    if (IBattleAttacker* attacker = target.entity().asAttacker()) {
        // A revived attacker waits one full period: at tick 500 with speed 90 it is ready at 590.
        attacker->setAttackTime(m_BattleTime + attacker->getSpeed());
    }
    return true;
}

Ref<BattleStatusEffect> TimeActiveSimulation::applyStatusEffect(BattleEntity* target, int statusId) {
    const Ref<BattleStatusEffect> status = SimulationLayout::applyStatusEffect(target, statusId);
    if (!status) return nullptr;
    // Set before the skills are raised, so they see the effect with its start time. Listeners to
    // the base's status event run earlier than this.
    status->setStartTime(m_BattleTime);
    for (BattleEntity* owner : getActiveEntities()) {
        owner->forEachSkill(SkillTrigger::kOnEntityStatus, [&](SkillRule& rule) {
            BattleSkill skill(*this);
            skill.init(rule, *owner);
            skill.setFriend(friendFor(*owner, *target));
            skill.setStatus(*status);
        });
    }
    return status;
}

// ---- Items ----

bool TimeActiveSimulation::hasItem(const BattleItem& item) const {
    // Compares addresses, not ids, so two items of one kind can stand side by side and share a
    // cooldown.
    return std::ranges::count(m_UsableItems, &item, &Ref<BattleItem>::get) > 0;
}

void TimeActiveSimulation::addItem(BattleItem& item) {
    if (hasItem(item)) return;
    m_UsableItems.emplace_back(item);
    BattleEvent event(BattleEvent::kItemAdded);
    event.m_Item = item;
    dispatchEvent(event);
}

int TimeActiveSimulation::getItemCooldown(const BattleItem& item) const {
    const auto readyTime = m_ItemCooldowns.find(item.getItemId());
    // Used at tick 200 with a cooldown of 90, a kind is ready at 290: at 250 this gives 40, and
    // from 290 on 0.
    return readyTime == m_ItemCooldowns.end() ? 0 : std::max(readyTime->second - m_BattleTime, 0);
}

bool TimeActiveSimulation::canUseItem(const BattleItem& item) const {
    return getItemCooldown(item) == 0;
}

bool TimeActiveSimulation::useItem(BattleItem& item, BattleEntity& target) {
    if (!canUseItem(item)) return false;
    // The target also acts as owner and friend. An item without a skill is still used up.
    if (const Ref<MonsterSkillVO> skill = item.getSkill())
        raiseSkill(*make<SkillRule>(*skill), target, &target, target);

    // The list drops its reference here while the item is still needed below, so the caller must
    // hold one of its own.
    std::erase(m_UsableItems, &item);
    item.useItem();
    if (const int cooldown = item.getCooldown(); cooldown > 0) {
        m_ItemCooldowns[item.getItemId()] = m_BattleTime + cooldown;
    }
    BattleEvent event(BattleEvent::kItemRemoved);
    event.m_Item = item;
    dispatchEvent(event);
    return true;
}

}  // namespace driftkin
