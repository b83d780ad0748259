// Medals: the change of rating a battle brings, and the lunar bonuses of a raid.

#include "managers/raids/PvpManager.h"

#include "managers/data/Macro.h"
#include "wire/Medals.h"

namespace driftkin {

namespace {

constexpr char kUnlockLevel[] = "pvpUnlockPlayerLevel";
constexpr char kMedalBonus[] = "pvpLunarBonus";
constexpr char kPowerBonus[] = "pvpLunarBonusFromPower";
double column(const std::string& key, int index) {
    return Macro::getVal(key, 0, index);
}

}  // namespace

// The unlock level itself is enough.
bool PvpManager::canPvpAtLevel(int lvl) {
    return lvl >= Macro::getVal(kUnlockLevel);
}

double PvpManager::getWinChance(int player1Rank, int player2Rank) {
    return medals::winChance(player1Rank, player2Rank);
}

int PvpManager::getRankChange(int player1Rank, int player2Rank, bool player1Won) {
    return medals::rankChange(player1Rank, player2Rank, player1Won);
}

int PvpManager::rankChangeWithStars(int medalDelta, int starCount) {
    return medals::withStars(medalDelta, starCount);
}

// Rounds the medals' worth to whole steps, then applies the minimum: with columns 2, 50 and 100,
// 130 medals give 260 / 50 = 5.2, so 5 steps and 250 lunar; 10 medals give 0 steps and so 100.
int PvpManager::getMedalBonusLunar(int medals) {
    const double perMedal = column(kMedalBonus, 0);
    const double step = column(kMedalBonus, 1);
    const double least = column(kMedalBonus, 2);
    // A step of 0 would divide by zero; it leaves just the minimum.
    const double steps = step == 0 ? 0 : roundHalfUp(medals * perMedal / step);
    return std::max(toInt(std::trunc(steps * step)), toInt(std::trunc(least)));
}

int PvpManager::getPowerBonusLunar(double playerPower, double enemyPower) {
    const double factor = column(kPowerBonus, 0);
    const double exponent = column(kPowerBonus, 1);
    const double leastShare = column(kPowerBonus, 2);
    double bonus = std::trunc(enemyPower * factor * std::pow(enemyPower / playerPower, exponent));
    // A player power of 0 can make the quotient infinite or NaN. Reset to 0, it ends at the least
    // share; infinity would otherwise be capped to the whole enemy power.
    if (!std::isfinite(bonus)) bonus = 0;
    // The cap comes last, so it also limits a least share above 1.
    bonus = std::min(std::max(bonus, enemyPower * leastShare), enemyPower);
    return toInt(std::trunc(bonus));
}

}  // namespace driftkin
