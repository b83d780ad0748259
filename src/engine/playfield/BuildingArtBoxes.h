#pragma once

#include <optional>

#include "platform/core/Geometry.h"

namespace driftkin {

class TileTag;

/// A building's upgrade levels from `first` to `last`, both included; a level past the building's last is its last.
struct BuildingLevels {
    int first = 0;
    int last = 0;

    /// Every level from `first` on.
    static BuildingLevels from(int first);
};

/// Where each building's art is drawn in each of its upgrade levels' looks, measured once from its art and kept, so
/// that the store can tell where a building not yet bought would stand clear of the others, now and once upgraded.
class BuildingArtBoxes {
public:
    BuildingArtBoxes() = delete;

    /// Starts loading the looks of every building whose looks are not known yet; each is known once its art has come.
    static void measureAll();
    /// The box that covers the looks of those levels, from the building's pivot in the playfield's pixels at the
    /// current zoom; nothing until each of them is measured.
    static std::optional<Rect> boxFromPivot(const TileTag& tag, BuildingLevels levels = {});
    /// Whether the look of any of those levels covers the point, given from its pivot in the playfield's pixels at the
    /// current zoom; false for a look not yet measured.
    static bool drawnAt(const TileTag& tag, Point fromPivot, BuildingLevels levels = {});
};

}  // namespace driftkin
