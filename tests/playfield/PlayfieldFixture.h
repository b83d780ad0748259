#pragma once

#include <gtest/gtest.h>

#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"

namespace driftkin::test {

/// A playfield of hand-made tiles, without content or art.
class PlayfieldFixture : public testing::Test {
protected:
    void SetUp() override { playfield = make<Playfield>(); }

    static Ref<TileTag> tag(int itemType, int collision, int xTiles = 1, int yTiles = 1) {
        Ref<TileTag> made = make<TileTag>();
        made->itemType = itemType;
        made->collision = collision;
        made->xTiles = xTiles;
        made->yTiles = yTiles;
        return made;
    }

    /// Puts a tile on a layer, which also files it in the grids.
    Ref<Tile> add(const Ref<TileTag>& definition, IsoVec pos, int layer = Playfield::LAYER_BACKGROUND) {
        Ref<Tile> tile = make<Tile>();
        tile->setTag(definition);
        // Facing front-right, so that a footprint reaches back from the tile's position.
        tile->setRot(GameObj::FRONT_RIGHT);
        tile->pos = pos;
        tile->collision = definition->collision;
        tile->onMove();
        playfield->addTile(*tile, layer);
        return tile;
    }

    Ref<Tile> floor(double x, double y, double z = 0) {
        return add(tag(TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR), {x, y, z});
    }

    /// Floors over the rectangle of cells from (0, 0) to (cols - 1, rows - 1).
    void floors(int cols, int rows) {
        for (int x = 0; x < cols; ++x) {
            for (int y = 0; y < rows; ++y) floor(x, y);
        }
    }

    Ref<Tile> wall(double x, double y) {
        return add(tag(TileTag::ITEM_TYPE_NATURAL, GameObj::COLL_TYPE_SOLID), {x, y, 0}, Playfield::LAYER_FOREGROUND);
    }

    Ref<Playfield> playfield;
};

}  // namespace driftkin::test
