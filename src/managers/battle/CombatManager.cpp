/*
 * Turns stats into battle numbers with plain arithmetic and keeps no state, so calls may come in
 * any order. The power rating chains the other formulas: damage per second times effective health,
 * scaled down to a whole number.
 */
#include "managers/battle/CombatManager.h"

namespace driftkin {

namespace {

constexpr double kHealthPerRarityStep = 0.4;
constexpr double kLevelOfFullStat = 25;
constexpr double kShownPowerScale = 0.0001;

}  // namespace

// Inversely proportional: speed 20 gives 4 seconds, speed 40 gives 2.
double CombatManager::speedToSeconds(double speed) {
    return kSpeedTime * kSpeedBaseline / speed;
}

double CombatManager::calculateBaseDamage(double attack, double defense) {
    return std::max(attack, 0.0) * kDamageCoefficient / std::max(defense, kMinDefense);
}

// Works out as 60 plus 12 for each rarity step, so order 3 gives 96.
double CombatManager::calculateHealth(int rarityOrder) {
    return kDamageCoefficient * (kHealthMultiplier + rarityOrder * kHealthPerRarityStep);
}

// Half the stat is fixed and half grows with level: a stat of 100 is 70 at level 10 and 100 at
// level 25.
double CombatManager::calculateStatAtLevel(double stat, int level) {
    return stat * 0.5 + stat * (level / kLevelOfFullStat * 0.5);
}

double CombatManager::calculateDamagePerSecond(double attack, double speed) {
    return attack * kDamageCoefficient / speedToSeconds(speed);
}

double CombatManager::calculateEffectiveHealth(double defense, double health) {
    return defense * health;
}

double CombatManager::calculatePower(double attack, double speed, double defense, double health) {
    return calculateDamagePerSecond(attack, speed) * calculateEffectiveHealth(defense, health);
}

int CombatManager::userFriendlyPower(double attack, double speed, double defense, double health) {
    return toInt(calculatePower(attack, speed, defense, health) * kShownPowerScale);
}

}  // namespace driftkin
