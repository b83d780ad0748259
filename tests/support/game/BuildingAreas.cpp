/*
 * Turns a footprint's tile counts into a box round the pivot; at 2 by 3 tiles it is 6 * TILE_H
 * high.
 */
#include "support/game/BuildingAreas.h"

#include "engine/playfield/Iso.h"
#include "engine/tags/TileTag.h"

namespace driftkin::test {

Rect footprintArea(const TileTag& tag) {
    const double front = Iso::TILE_H / 2;
    const double depth = Iso::TILE_H * tag.yTiles;
    return Rect::fromEdges(-Iso::TILE_W / 2 * tag.xTiles, front - 2 * depth, Iso::TILE_W / 2 * tag.xTiles, front);
}

}  // namespace driftkin::test
