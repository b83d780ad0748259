#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The formulas that turn a beast's stats into battle numbers.
class CombatManager {
public:
    static double calculateHealth(int rarityOrder);
    static double calculateStatAtLevel(double stat, int level);
};

}  // namespace driftkin
