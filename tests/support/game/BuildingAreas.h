#pragma once

#include "platform/core/Geometry.h"

namespace driftkin {
class TileTag;
}  // namespace driftkin

namespace driftkin::test {

/// The screen area that a building's art keeps within, in the playfield's pixels at zoom 1, from the building's pivot,
/// the middle of the front cell of its footprint: as wide as the footprint, nothing below its front corner, and no
/// taller than a box on it that is as high as the footprint is deep on screen.
Rect footprintArea(const TileTag& tag);

}  // namespace driftkin::test
