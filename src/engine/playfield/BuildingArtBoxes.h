#pragma once

#include <optional>

#include "platform/core/Geometry.h"

namespace driftkin {

class TileTag;

/// Where each building's art is drawn, measured once from its art and kept, so that the store can tell where a building
/// not yet bought would stand clear of the others.
class BuildingArtBoxes {
public:
    BuildingArtBoxes() = delete;

    /// Starts loading the art of every building whose box is not known yet; each box is known once its art has come.
    static void measureAll();
    /// The box from the building's pivot in the playfield's pixels at the current zoom; nothing until measured.
    static std::optional<Rect> boxFromPivot(const TileTag& tag);
    /// Whether the building's art covers the point, given from its pivot in the playfield's pixels at the current zoom;
    /// false until measured.
    static bool drawnAt(const TileTag& tag, Point fromPivot);
};

}  // namespace driftkin
