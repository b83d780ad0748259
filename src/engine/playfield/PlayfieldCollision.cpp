// The collision grids: per region, the objects that matter for walking, filed under the cells they cover.

#include "engine/objects/LevelRect.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"

namespace driftkin {
namespace {

constexpr char kCollisionAction[] = "collision";

std::string cellKey(const IsoVec& pos) {
    return std::to_string(pos.node2dKey());
}

/// A tile without a collision kind, or a rectangle that is not for collision, never enters a cell.
bool isFiled(const GameObj& obj) {
    if (const auto* tile = dynamic_cast<const Tile*>(&obj)) return tile->collision != GameObj::COLL_TYPE_NONE;
    if (const auto* rect = dynamic_cast<const LevelRect*>(&obj)) return rect->type() == kCollisionAction;
    return true;
}

// Being filed under a cell is not enough to block it. A rectangle must contain the rounded
// position, a tile must be solid, and other objects never block.
bool blocks(const GameObj& obj, const IsoVec& pos) {
    if (const auto* rect = dynamic_cast<const LevelRect*>(&obj)) {
        IsoVec rounded = pos;
        rounded.round();
        return rect->isPointInside(rounded);
    }
    return dynamic_cast<const Tile*>(&obj) && obj.collision == GameObj::COLL_TYPE_SOLID;
}

// Filing and lookup clamp alike, so a region of -1 shares the grid of region 0.
int regionIndex(int region) {
    return std::clamp(region, 0, Playfield::MAX_REGIONS - 1);
}

}  // namespace

void Playfield::addObjToCollGrid(GameObj& obj) {
    if (!isFiled(obj)) return;
    // The cells are remembered on the object so that removal finds them even after it has moved.
    // Filing it again elsewhere without removing it first would overwrite this list and strand the
    // old entries.
    obj.collPosGrid = obj.getPosGrid();
    auto& grid = collGrids[regionIndex(obj.region())];
    const Ref<GameObj> ref(&obj);
    for (const IsoVec& cell : obj.collPosGrid) {
        Objects& list = grid[cellKey(cell)];
        if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
    }
}

// Looks in the grid of the object's present region, so call it before the region changes. Emptied
// lists stay in the grid, and a second call does no harm.
void Playfield::removeObjFromCollGrid(GameObj& obj) {
    auto& grid = collGrids[regionIndex(obj.region())];
    for (const IsoVec& cell : obj.collPosGrid) {
        const auto found = grid.find(cellKey(cell));
        if (found == grid.end()) continue;
        std::erase_if(found->second, [&obj](const Ref<GameObj>& filed) { return filed.get() == &obj; });
    }
}

// Looks up without creating an entry. The result refers to the grid's own list, so it changes as
// objects are filed or removed.
const Playfield::Objects& Playfield::getCollGridObjects(const IsoVec& pos, int region) const {
    static const Objects kNone;
    const auto& grid = collGrids[regionIndex(region)];
    const auto found = grid.find(cellKey(pos));
    return found == grid.end() ? kNone : found->second;
}

// True means blocked. A cell with nothing filed is blocked too, so walking needs at least one
// filed object there and none that blocks.
bool Playfield::checkCollGrid(const IsoVec& pos, const CollisionOptions& options) const {
    // A missing or negative region means the current one.
    const int region = options.region && *options.region >= 0 ? *options.region : curRegion;
    const Objects& filed = getCollGridObjects(pos, region);
    if (filed.empty()) {
        if (options.traceColl) Debug::log("Playfield.checkCollGrid: nothing filed at " + pos.toString());
        return true;
    }
    for (const Ref<GameObj>& obj : filed) {
        if (blocks(*obj, pos)) {
            if (options.traceColl) Debug::log("Playfield.checkCollGrid: blocked at " + pos.toString());
            return true;
        }
    }
    return false;
}

bool Playfield::isTileWalkable(const IsoVec& pos, const CollisionOptions& options) const {
    return !checkCollGrid(pos, options);
}

// Asks the tiles themselves, not the collision grid; floors and walls do not count, and a cell
// without tiles is not occupied.
bool Playfield::isTileOccupied(const IsoVec& pos) const {
    const Tiles tiles = getTilesAt(pos);
    return std::any_of(tiles.begin(), tiles.end(), [](const Ref<Tile>& tile) {
        const int type = tile->type();
        return type != TileTag::ITEM_TYPE_FLOOR && type != TileTag::ITEM_TYPE_LWALL && type != TileTag::ITEM_TYPE_RWALL;
    });
}

// A tile switched off must stay filed, because a cell left with nothing in it would count as
// blocked.
void Playfield::setTileCollision(Tile& tile, int kind) {
    tile.collision = kind;
    clearTileCache(tile.region(), tile);
    // A tile switched off keeps its cells, where it no longer blocks; any other kind is filed again.
    if (kind != GameObj::COLL_TYPE_NONE) {
        // Removal comes first, as it relies on the remembered cells that filing replaces.
        removeObjFromCollGrid(tile);
        addObjToCollGrid(tile);
    }
    addTileToSortGrid(tile, tile.layer);
}

}  // namespace driftkin
