#pragma once

#include "platform/core/Core.h"

#include <limits>

namespace driftkin {

/// How many picks a multi-roll makes.
struct RollDataVO : Object {
    /// A `RollTable::RollType`.
    int rollType = 0;
    int min = 0;
    int max = 0;
    /// The chance (0 to 1) of the first extra pick, and the factor from each chance to the next.
    double taperFactor = std::numeric_limits<double>::quiet_NaN();
    /// The chance (0 to 1) of each successive extra pick.
    std::vector<double> explicitChances;

    static void describe(Members<RollDataVO>& m);
};

}  // namespace driftkin
