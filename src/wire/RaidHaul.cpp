#include "wire/RaidHaul.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Numbers.h"

namespace driftkin::haul {
namespace {

double share(const std::array<double, 2>& source, double offset) {
    return source[0] + offset * source[1];
}

double raisedLead(const std::array<double, 2>& rule, int attacker, int defender) {
    return std::pow(static_cast<double>(defender) - attacker, rule[0]);
}

/// No real power of a negative lead, or a defender of nothing, gives the least offset.
double scaledOffset(const std::array<double, 2>& rule, double lead, int defender) {
    const double offset = lead / defender * rule[1];
    return std::isnan(offset) ? kMinOffset : clampTo(offset, kMinOffset, kMaxOffset);
}

/// What the storage and the habitats give, once the idle factor and the cap have had their say.
int limited(const Tuning& tuning, const Sides& sides, int fromStorage, int fromHabitats) {
    const double exposed = static_cast<double>(fromStorage) + fromHabitats;
    const int amount = std::min(toInt(exposed * idleFactor(tuning, sides.secondsAway)),
                                cap(tuning, std::min(sides.attackerLevel, sides.defenderLevel)));
    return amount < kLeastAmount ? 0 : amount;
}

}  // namespace

double offsetByPower(const Tuning& tuning, int attackerPower, int defenderPower) {
    const double lead = raisedLead(tuning.powerOffset, attackerPower, defenderPower);
    return scaledOffset(tuning.powerOffset, lead, defenderPower);
}

double offsetByLevel(const Tuning& tuning, int attackerLevel, int defenderLevel) {
    const int lead = toInt(raisedLead(tuning.levelOffset, attackerLevel, defenderLevel));
    return scaledOffset(tuning.levelOffset, lead, defenderLevel);
}

int storageAmount(const Tuning& tuning, double storage, double offset) {
    return toInt(std::floor(storage * share(tuning.storageShare, offset)));
}

int habitatAmount(const Tuning& tuning, int habitatLunar, double offset) {
    return toInt(habitatLunar * share(tuning.habitatShare, offset));
}

double idleFactor(const Tuning& tuning, double secondsAway) {
    return secondsAway > kIdleSeconds ? tuning.idleFactor : 1;
}

int cap(const Tuning& tuning, int level) {
    return toInt(tuning.cap[0] * std::pow(std::max(level - kCapBaseLevel, 0), tuning.cap[1]) + tuning.cap[2]);
}

int amount(const Tuning& tuning, const Sides& sides) {
    return limited(tuning, sides, storageAmount(tuning, sides.storage, sides.offset),
                   habitatAmount(tuning, sides.habitatLunar, sides.offset));
}

int mostForAnyOffset(const Tuning& tuning, const Sides& sides) {
    // Each share is linear in the offset, so each is largest at one end of its range.
    const auto most = [](auto amountAt) { return std::max(amountAt(kMinOffset), amountAt(kMaxOffset)); };
    return limited(tuning, sides, most([&](double offset) { return storageAmount(tuning, sides.storage, offset); }),
                   most([&](double offset) { return habitatAmount(tuning, sides.habitatLunar, offset); }));
}

}  // namespace driftkin::haul
