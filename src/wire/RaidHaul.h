#pragma once

#include <array>

/// How much of a defender's lunar a raid can take. The game shows it before a raid and puts it into the defender's
/// chests; the server holds the attacker's report to it.
namespace driftkin::haul {

/// The offset by which the two sides' strength moves the shares taken stays within these.
inline constexpr double kMinOffset = -1;
inline constexpr double kMaxOffset = 0.3;
/// A defender away for longer than this gives only a part of what it would.
inline constexpr int kIdleSeconds = 2 * 24 * 60 * 60;
/// The cap on a haul grows only above this level.
inline constexpr int kCapBaseLevel = 5;
/// A smaller haul is no haul.
inline constexpr int kLeastAmount = 3;

/// The tuning values of the rule, by the names of the game data.
struct Tuning {
    /// Of "lunarJackSources": row 0 the habitats, row 1 the storage; the base share, then the weight of the offset.
    std::array<double, 2> habitatShare{};
    std::array<double, 2> storageShare{};
    /// Of "lunarJackBPOffset" and "lunarJackLevelOffset": the exponent, then the scale.
    std::array<double, 2> powerOffset{};
    std::array<double, 2> levelOffset{};
    /// Of "lunarJackCap": the factor, the exponent and the addend.
    std::array<double, 3> cap{};
    /// "lunarJackIdlePercent".
    double idleFactor = 1;
};

/// What the rule needs to know of a raid.
struct Sides {
    /// The defender's lunar in storage, and what its habitats hold ready for harvest.
    double storage = 0;
    int habitatLunar = 0;
    /// Seconds since the defender last played.
    double secondsAway = 0;
    int attackerLevel = 1;
    int defenderLevel = 1;
    /// How the two sides' strength compares (`offsetByPower`).
    double offset = 0;
};

/// From the two sides' top beasts' average power; in [`kMinOffset`, `kMaxOffset`].
double offsetByPower(const Tuning& tuning, int attackerPower, int defenderPower);
/// The same from the two sides' levels, which the game does not use.
double offsetByLevel(const Tuning& tuning, int attackerLevel, int defenderLevel);

int storageAmount(const Tuning& tuning, double storage, double offset);
int habitatAmount(const Tuning& tuning, int habitatLunar, double offset);
double idleFactor(const Tuning& tuning, double secondsAway);
/// The most that a raid can take when the lower of the two levels is this.
int cap(const Tuning& tuning, int level);

/// The lunar at stake in a raid.
int amount(const Tuning& tuning, const Sides& sides);
/// The most that any offset can give, for a judge who cannot weigh the two sides' beasts: `amount` is never more.
int mostForAnyOffset(const Tuning& tuning, const Sides& sides);

}  // namespace driftkin::haul
