#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The formulas that turn a beast's stats into battle numbers. Replays depend on the order of their arithmetic.
class CombatManager {
public:
    enum Stat : int { STAT_ATTACK = 0, STAT_DEFENSE = 1, STAT_SPEED = 2, STAT_HEALTH = 3, TOTAL_STATS = 4 };

    /// A beast of the baseline speed attacks once in this many seconds.
    static constexpr double kSpeedTime = 4;
    static constexpr double kSpeedBaseline = 20;
    static constexpr double kDamageCoefficient = 30;
    static constexpr double kHealthMultiplier = 2;
    /// However far statuses lower a defense, a hit is scored against at least this.
    static constexpr double kMinDefense = 1;

    /// The seconds between two attacks.
    static double speedToSeconds(double speed);
    /// Never negative.
    static double calculateBaseDamage(double attack, double defense);
    static double calculateHealth(int rarityOrder);
    static double calculateStatAtLevel(double stat, int level);

    static double calculateDamagePerSecond(double attack, double speed);
    static double calculateEffectiveHealth(double defense, double health);
    static double calculatePower(double attack, double speed, double defense, double health);
    /// The rating that the screens show.
    static int userFriendlyPower(double attack, double speed, double defense, double health);
};

}  // namespace driftkin
