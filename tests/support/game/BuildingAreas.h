#pragma once

#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace driftkin {
class Tile;
class TileTag;
}  // namespace driftkin

namespace driftkin::test {

/// The screen area that a building's art keeps within, in the playfield's pixels at zoom 1, from the building's pivot,
/// the middle of the front cell of its footprint: as wide as the footprint, nothing below its front corner, and no
/// taller than a box on it that is as high as the footprint is deep on screen.
Rect footprintArea(const TileTag& tag);

/// That area for a building where it stands, in the playfield's pixels at zoom 1.
Rect areaWhereItStands(const Tile& building);

/// Each pair of the player's buildings whose areas meet, as "luid a (tile x) and luid b (tile y)"; empty when every
/// building has its own part of the screen.
std::vector<std::string> buildingsWhoseAreasMeet();

}  // namespace driftkin::test
