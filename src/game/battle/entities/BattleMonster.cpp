/*
 * Runs a beast through a battle from figures copied out of its Monster, so stats, health and
 * skills stay fixed until the next restart. Attacks are scheduled as an absolute tick,
 * m_AttackTime, which moves when a status changes the attack period. Health changes pass through
 * adjustHealth(), which applies the status multipliers, advances the counts that end statuses, and
 * takes the beast out of action at 0. Level, evolution stage and art file are still asked of the
 * Monster directly.
 */
#include "game/battle/entities/BattleMonster.h"

#include "engine/objects/Monster.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/data/Macro.h"
#include "managers/sound/SoundManager.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {

namespace {

/// Over six days. It keeps sums of ticks in range whatever stats another player's record claims.
constexpr int kLongestPeriod = 1 << 24;

}  // namespace

BattleMonster::BattleMonster(Monster& monster) : m_Monster(monster) {}

void BattleMonster::start() {
    restart();
}

// The order matters: the base call empties the statuses and bonus skills, readMonster() then sets
// the maximum health and the period, and the last lines use both. The first attack falls one full
// period after tick 0; with a period of 90, isAttackReady() turns true at tick 91.
void BattleMonster::restart() {
    BattleEntity::restart();
    readMonster();
    m_Health = m_MaxHealth;
    m_AttackTime = getSpeed();
    m_LastAttackTime = 0;
    m_Target = nullptr;
}

void BattleMonster::readMonster() {
    m_MonsterId = m_Monster->id();
    m_ElementId = m_Monster->getElementId();
    for (int stat = 0; stat < CombatManager::TOTAL_STATS; ++stat) {
        m_Stats[stat] = m_Monster->getStat(stat);
        m_StatsWithoutSkills[stat] = m_Monster->getStat(stat, true);
    }
    m_MaxHealth = toInt(m_Monster->maxHealth());
    m_SecondsPerAttack = CombatManager::speedToSeconds(m_Monster->speed()) * Macro::getVal(Macro::kBattleSpeedAdjust);
    m_OwnShape = m_Monster->getAttackShapeFromSkills();
    setOwnSkills(m_Monster->getFlattenedSkills());
    readTalisman();
}

void BattleMonster::readTalisman() {
    // Cleared before the early return, so a beast whose talisman was taken off keeps no old
    // bonuses.
    m_ElementBonuses.clear();
    const Ref<TalismanDataVO> talisman = m_Monster->getEquipedTalisman();
    if (!talisman) return;
    for (const Ref<TalismanCrystalDataVO>& slot : talisman->m_CrystalSlots) {
        if (!slot || !slot->m_CrystalData) continue;
        const double crystal = static_cast<double>(slot->m_CrystalData->m_Attack) + slot->m_CrystalData->m_Defense;
        // Attack and defense are added and scaled by the slot's power: 30 and 10 at half of
        // kFullPower give 20.
        const double amount = crystal * slot->m_PercentPower / TalismanCrystalDataVO::kFullPower;
        if (slot->m_Type == TalismanManager::kCrystalTypeElemental) {
            m_ElementBonuses.push_back({slot->m_TypeModifiers, slot->m_ElementLock, amount});
        } else if (slot->m_Type == TalismanManager::kCrystalTypePrismatic) {
            m_ElementBonuses.push_back({slot->m_TypeModifiers, std::nullopt, amount});
        }
    }
}

int BattleMonster::getLevel() const {
    return m_Monster->level();
}

int BattleMonster::getEvolutionStage() const {
    return m_Monster->getEvolutionStage();
}

const std::vector<Ref<MonsterSkillVO>>& BattleMonster::getFlattenedSkills() const {
    return m_Monster->getFlattenedSkills();
}

Value BattleMonster::createObject() const {
    return m_Monster->createObject();
}

// ---- Attacking ----

int BattleMonster::getSpeed() const {
    // The result is the number of ticks between attacks, so a smaller value means a faster beast.
    const double ticks = m_SecondsPerAttack * getSpeedInc() * BattleGrid::kTicksPerSecond;
    return clampTo(toInt(roundHalfUp(ticks)), 0, kLongestPeriod);
}

// Take period 100, now 500 and an attack due at 560. A delta of 20 gives 580, 70 stops at 600, one
// period ahead, and -80 stops at 500. An attack already due is delayed from now, and a negative
// delta leaves it alone.
void BattleMonster::adjustAttackTime(int delta) {
    const int period = getSpeed();
    const int now = getBattleTime();
    delta = clampTo(delta, -period, period);
    if (delta > 0) {
        m_AttackTime = now >= m_AttackTime ? now + delta : std::min(m_AttackTime, now + period - delta) + delta;
    } else if (delta < 0 && now < m_AttackTime) {
        m_AttackTime = std::max(m_AttackTime + delta, now);
    }
}

// Must run while the status list still gives the old period. With period 100, now 500 and an
// attack due at 560, a factor of 0.5 keeps the 0.6 share of a period of 50, so the attack moves to
// 530.
void BattleMonster::adjustSpeed(double factor) {
    if (factor == 1) return;
    const double period = getSpeed();
    const double now = getBattleTime();
    const double shareAhead = (m_AttackTime - now) / period;
    m_AttackTime = toInt(now + toInt(period * factor) * shareAhead);
}

// A bonus shape wins and still counts under an ability block, which takes away the beast's own
// shape.
Ref<MonsterModShape> BattleMonster::getAttackShape() const {
    if (Ref<MonsterModShape> bonus = attackShapeBonus()) return bonus;
    return abilitiesBlocked() ? nullptr : m_OwnShape;
}

// ---- Health and stats ----

double BattleMonster::adjustHealth(double delta) {
    if (!m_Active) return m_Health;
    if (delta > 0) {
        // The multiplier is read before the count goes up, so a status that ends with this heal
        // still affects it. The damage branch keeps the same order.
        delta *= getStatusEffectHealMult();
        addHealCount();
    } else if (delta < 0) {
        delta *= getStatusEffectDamageMult();
        addHitCount();
    } else {
        return m_Health;
    }
    m_Health = clampTo(m_Health + delta, 0, m_MaxHealth);
    // Tests the scaled delta: a hit that a multiplier of 0 cancels is counted above, but does not
    // end these statuses.
    if (delta < 0) removeStatusEffectOnDamage();
    if (m_Health <= 0) {
        m_Active = false;
        m_Target = nullptr;
    }
    return m_Health;
}

void BattleMonster::revive(double health) {
    // Set directly, since adjustHealth() ignores an inactive beast. The floor of 1 keeps it from
    // returning with no health.
    m_Health = std::max(health, 1.0);
    m_Active = true;
    SoundManager::play(kBattleMonsterRevive);
}

double BattleMonster::getBaseStat(int stat) const {
    if (stat < 0 || stat >= CombatManager::TOTAL_STATS) return 0;
    return abilitiesBlocked() ? m_StatsWithoutSkills[stat] : m_Stats[stat];
}

double BattleMonster::getStat(int stat) const {
    return getBaseStat(stat) + getStatusEffectStatBonus(stat);
}

double BattleMonster::getPower() const {
    // The speed that the beast acts at, so that haste counts as a gain.
    const double speed = m_Stats[CombatManager::STAT_SPEED] / getSpeedInc();
    return CombatManager::userFriendlyPower(getAttack(), speed, getDefense(), m_MaxHealth);
}

double BattleMonster::getBonusAttackFromElement(int elementId) const {
    return talismanBonus(TalismanManager::kCrystalModifierAttack, elementId);
}

double BattleMonster::getBonusDefenseFromElement(int elementId) const {
    return talismanBonus(TalismanManager::kCrystalModifierDefense, elementId);
}

double BattleMonster::talismanBonus(int modifier, int elementId) const {
    if (m_ElementBonuses.empty() || !ElementManager::getElement(elementId)) return 0;
    double sum = 0;
    for (const ElementBonus& bonus : m_ElementBonuses) {
        // An empty element matches whichever one is asked for. With 10 locked to element 3 and a
        // prismatic 4 of the same modifier, element 3 gets 14 and another known element gets 4.
        if (bonus.modifier == modifier && bonus.elementId.value_or(elementId) == elementId) sum += bonus.amount;
    }
    return sum;
}

// ---- Statuses ----

void BattleMonster::newStatusEffect(BattleStatusEffect& effect) {
    const double powerBefore = getPower();
    effect.setStartTurn(m_TurnCount);
    effect.setStartHeal(m_HealCount);
    effect.setStartHit(m_HitCount);
    BattleEntity::newStatusEffect(effect);
    // The difference also covers the loss of an older negative status that this one replaced.
    effect.setPowerDelta(getPower() - powerBefore);
}

void BattleMonster::addStatus(BattleStatusEffect& effect) {
    // Before the status is listed, because adjustSpeed() reads the old period from the list.
    adjustSpeed(effect.getSpeedInc());
    BattleEntity::addStatus(effect);
}

void BattleMonster::removeStatus(BattleStatusEffect& effect) {
    // Without this check, a status that is not carried would have a speed change undone that it
    // never made.
    if (statusIndex(effect) < 0) return;
    adjustSpeed(1 / effect.getSpeedInc());
    BattleEntity::removeStatus(effect);
}

// ---- Art ----

std::string BattleMonster::getFilename() const {
    return m_Monster->getFilename();
}

std::string BattleMonster::elementArt(Ref<FilenameTagVO> ElementVO::* file) const {
    const Ref<ElementVO> element = ElementManager::getElement(m_ElementId);
    return element ? FilenameTagVO::pathOf((*element).*file) : "";
}

std::string BattleMonster::getShaftEffect() const {
    return elementArt(&ElementVO::m_AttackShaftFilename);
}

std::string BattleMonster::getTipEffect() const {
    return elementArt(&ElementVO::m_AttackTipFilename);
}

std::string BattleMonster::getAttackImpactLargeEffect() const {
    return elementArt(&ElementVO::m_AttackImpactLargeFilename);
}

std::string BattleMonster::getAttackImpactMediumEffect() const {
    return elementArt(&ElementVO::m_AttackImpactMediumFilename);
}

std::string BattleMonster::getAttackImpactSmallEffect() const {
    return elementArt(&ElementVO::m_AttackImpactSmallFilename);
}

}  // namespace driftkin
