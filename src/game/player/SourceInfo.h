#pragma once

#include <optional>

#include "engine/playfield/IsoVec.h"

namespace driftkin {

/// Details that travel with a payment or a reward, mostly for its telemetry record.
struct SourceInfo {
    int itemId = -1;
    int itemQuantity = -1;
    int lootId = -1;
    int lootQuantity = -1;
    int recipeId = -1;
    int recipeQuality = -1;
    double salePct = 0;
    /// Where a tile reward lands; without it, the free spot nearest the middle of the screen.
    std::optional<IsoVec> pos = {};
};

}  // namespace driftkin
