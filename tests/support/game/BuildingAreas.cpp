#include "support/game/BuildingAreas.h"

#include <fmt/format.h>

#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/tags/TileTag.h"
#include "game/player/Player.h"

namespace driftkin::test {

Rect footprintArea(const TileTag& tag) {
    const double front = Iso::TILE_H / 2;
    const double depth = Iso::TILE_H * tag.yTiles;
    return Rect::fromEdges(-Iso::TILE_W / 2 * tag.xTiles, front - 2 * depth, Iso::TILE_W / 2 * tag.xTiles, front);
}

Rect areaWhereItStands(const Tile& building) {
    // The projection at zoom 1, whatever the camera's zoom is now.
    const IsoProjectionOptions zoomOne{.tileWidth = Iso::TILE_W, .tileHeight = Iso::TILE_H};
    const double x = Iso::screenX(building.pos.col(), building.pos.row(), 0, zoomOne);
    const double y = Iso::screenY(building.pos.col(), building.pos.row(), 0, zoomOne);
    return footprintArea(*building.tag()).translated(x, y);
}

std::vector<std::string> buildingsWhoseAreasMeet() {
    std::vector<std::string> pairs;
    const std::vector<Ref<Tile>> buildings = Player::player->getBuildingTiles();
    for (std::size_t a = 0; a < buildings.size(); ++a) {
        for (std::size_t b = a + 1; b < buildings.size(); ++b) {
            if (!areaWhereItStands(*buildings[a]).intersects(areaWhereItStands(*buildings[b]))) continue;
            pairs.push_back(fmt::format("{} (tile {}) at {}, {} and {} (tile {}) at {}, {}", buildings[a]->luid(),
                                        buildings[a]->tag()->id, buildings[a]->pos.col(), buildings[a]->pos.row(),
                                        buildings[b]->luid(), buildings[b]->tag()->id, buildings[b]->pos.col(),
                                        buildings[b]->pos.row()));
        }
    }
    return pairs;
}

}  // namespace driftkin::test
