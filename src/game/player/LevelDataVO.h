#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// What the player has found out about one level during this run; never saved.
struct LevelDataVO : Object {
    int id = 0;
    bool hasCoords = false;
    bool hasVisitedWorld = false;
    bool hasSeenUnlock = false;
    int visitFrequency = 0;
    /// The last level swap whose conditions were met.
    int levelSwapIndex = -1;
    std::vector<int> monsterTable;
    std::vector<int> regionUnlocks;
    std::vector<int> regionVisits;
};

}  // namespace driftkin
