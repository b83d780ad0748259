// Finding world objects by group, name, cell, kind, distance and region, with the cell cache behind the lookups.

#include "engine/display/GpuUtils.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "engine/util/MathUtils.h"
#include "game/player/Player.h"

namespace driftkin {
namespace {

// Keeps a clamped position just below the column or row count, so that it stays inside the last
// cell.
constexpr double kClampMargin = 0.001;
constexpr double kAdjacentTileStep = 0.55;
// Largest distance on either screen axis, between a tile's own screen position and the picked
// point, at which getTilesAtScreenCoords still runs the hit test.
constexpr double kScreenSearchReach = 500;

std::string tileAction(const Tile& tile) {
    const Ref<TileGameDataVO> data = tile.tileGameData();
    return data ? data->action : std::string();
}

bool isTeleport(const Tile& tile) {
    return tileAction(tile) == Tile::ACTION_TELEPORT;
}

int tileLink(const Tile& tile) {
    const Ref<TileGameDataVO> data = tile.tileGameData();
    return data ? data->tileLink : 0;
}

int storeItemIdOf(const Tile& tile) {
    const Ref<TileGameDataVO> data = tile.tileGameData();
    return data ? data->storeItemId : 0;
}

// True when no filter would drop anything, which lets getAllObjects copy its lists whole. A range
// without a position counts as no filter, since the range test needs both. The allRegions flag is
// left to the caller to check.
bool isDefaultQuery(const ObjectQuery& options) {
    return !options.visibleOnly && options.classType == -1 && !options.region && options.layer == -1 &&
           (options.range == -1 || !options.pos) && options.storeItemId == -1;
}

// Compares squares to avoid a root, and separately limits the height difference to half a unit, so
// an object on another level is out of range however near it is.
bool isInRange(const GameObj& obj, const IsoVec& pos, double range) {
    return IsoVec::distSqr(obj.pos, pos) <= range * range && std::abs(obj.pos.z - pos.z) <= 0.5;
}

bool sameCell(const IsoVec& a, const IsoVec& b) {
    return a.col() == b.col() && a.row() == b.row() && a.zGrid() == b.zGrid();
}

/// A candidate replaces the best only when strictly nearer.
template <class List>
Ref<Tile> nearestTile(const List& tiles, const IsoVec& pos, const std::function<bool(const Tile&)>& qualifies) {
    // While best is null the first qualifying tile is taken whatever its distance, so the starting
    // 0 in bestDist is never compared. On a tie the earlier tile in the list stays.
    Ref<Tile> best;
    double bestDist = 0;
    for (const auto& obj : tiles) {
        const Ref<Tile> tile = refCast<Tile>(obj);
        if (!tile || !qualifies(*tile)) continue;
        const double dist = IsoVec::distSqr(tile->pos, pos);
        if (!best || dist < bestDist) {
            best = tile;
            bestDist = dist;
        }
    }
    return best;
}

}  // namespace

// Collecting objects

Playfield::Objects Playfield::getAllObjects(const ObjectQuery& options) const {
    // The shortcut for an unfiltered query over all regions: the result is sized once and the
    // lists are copied, tiles first and gameplay objects after, the same order as the filtered
    // path below.
    Objects result;
    if (options.allRegions && isDefaultQuery(options)) {
        std::size_t total = gameplayObjects.size();
        for (const Tiles& tiles : layerTiles) total += tiles.size();
        result.reserve(total);
        for (const Tiles& tiles : layerTiles) result.insert(result.end(), tiles.begin(), tiles.end());
        result.insert(result.end(), gameplayObjects.begin(), gameplayObjects.end());
        return result;
    }
    // Without an explicit region the query means the region now shown. The value is not used when
    // allRegions is set.
    const int region = options.region.value_or(curRegion);
    if (options.classType == -1 || options.classType == GameObj::CLASS_TILE) {
        for (int layer = 0; layer < TOTAL_LAYERS; ++layer) {
            if (options.layer != -1 && options.layer != layer) continue;
            if (options.visibleOnly && !layerVisibility[layer]) continue;
            for (const Ref<Tile>& tile : layerTiles[layer]) {
                if (!options.allRegions && tile->region() != region) continue;
                if (options.storeItemId != -1 && options.storeItemId != storeItemIdOf(*tile)) continue;
                result.push_back(tile);
            }
        }
    }
    // Gameplay objects are shown or hidden with the foreground layer. The layer and storeItemId
    // options narrow the tiles alone.
    if (!options.visibleOnly || layerVisibility[LAYER_FOREGROUND]) {
        for (const Ref<GameObj>& obj : gameplayObjects) {
            if (!options.allRegions && obj->region() != region) continue;
            if (options.classType != -1 && options.classType != obj->classType) continue;
            result.push_back(obj);
        }
    }
    // Range is applied last, to tiles and gameplay objects alike, and only when a position is
    // given too. A range of -1 means no limit.
    if (options.range != -1 && options.pos) {
        std::erase_if(result, [&](const Ref<GameObj>& obj) { return !isInRange(*obj, *options.pos, options.range); });
    }
    return result;
}

// Matches on column, row and height step together, so an object above or below the cell is left
// out. Only objects that are tiles can be dropped as floors.
Playfield::Objects Playfield::getObjectsAt(const IsoVec& pos, const ObjectsAtOptions& options) const {
    Objects result;
    for (const Ref<GameObj>& obj : getAllObjects({.region = options.region})) {
        if (!sameCell(obj->pos, pos)) continue;
        if (options.ignoreFloors) {
            const Ref<Tile> tile = refCast<Tile>(obj);
            if (tile && tile->type() == TileTag::ITEM_TYPE_FLOOR) continue;
        }
        result.push_back(obj);
    }
    return result;
}

Playfield::Tiles Playfield::getTilesByPos(const IsoVec& pos, const TilesByPosOptions& options) const {
    const int region = options.region.value_or(curRegion);
    // Flattening moves a raised position back along both axes by its height, so positions on one
    // diagonal fall together: (5, 5, 2) and (3, 3, 0) both give x 3 and y 3. The z value is kept,
    // so sameCell still tells different heights apart.
    const auto flattened = [&options](const IsoVec& v) {
        return options.flattenZ ? IsoVec{v.x - v.z, v.y - v.z, v.z} : v;
    };
    const IsoVec wanted = flattened(pos);
    Tiles result;
    for (const Tiles& tiles : layerTiles) {
        for (const Ref<Tile>& tile : tiles) {
            if (tile->region() == region && sameCell(flattened(tile->pos), wanted)) result.push_back(tile);
        }
    }
    return result;
}

// For itemType and region, -1 means any. A layer outside the array gives an empty list instead of
// an index past its end.
Playfield::Tiles Playfield::getTiles(int itemType, int layer, int region) const {
    Tiles result;
    if (layer < 0 || layer >= TOTAL_LAYERS) return result;
    for (const Ref<Tile>& tile : layerTiles[layer]) {
        if ((itemType == -1 || tile->type() == itemType) && (region == -1 || tile->region() == region)) {
            result.push_back(tile);
        }
    }
    return result;
}

// Neither the region nor the height is compared, so a tile in any region at that column and row
// counts.
bool Playfield::tileExists(int col, int row, int itemType, int layer) const {
    if (layer < 0 || layer >= TOTAL_LAYERS) return false;
    return std::any_of(layerTiles[layer].begin(), layerTiles[layer].end(), [&](const Ref<Tile>& tile) {
        return tile->pos.col() == col && tile->pos.row() == row && (itemType == -1 || tile->type() == itemType);
    });
}

// Searches the foreground layer alone, but across all regions.
Playfield::Tiles Playfield::getTilesByTileAction(const std::string& action) const {
    Tiles result;
    for (const Ref<Tile>& tile : layerTiles[LAYER_FOREGROUND]) {
        if (tileAction(*tile) == action) result.push_back(tile);
    }
    return result;
}

Playfield::Tiles Playfield::getTilesInRange(const IsoVec& pos, double range) const {
    Tiles result;
    for (const Ref<Tile>& tile : regionTiles[curRegion]) {
        if (checkDistance(pos, tile->getCenterPoint(), range)) result.push_back(tile);
    }
    return result;
}

// Measures in whole cells, not exact positions. With dist 1.5 the reach is 2: a diagonal neighbour
// passes, as 1 + 1 = 2 is within 2.25, while a cell two columns away fails, as 4 is more. The
// reach test rejects distant cells before the squares are computed.
bool Playfield::checkDistance(const IsoVec& pos1, const IsoVec& pos2, double dist) {
    const int reach = toInt(std::ceil(dist));
    const int dc = std::abs(pos1.col() - pos2.col());
    const int dr = std::abs(pos1.row() - pos2.row());
    return dc <= reach && dr <= reach && dc * dc + dr * dr <= dist * dist;
}

// A tile without a tag matches nothing, not even ITEM_TYPE_ANY. Several values stand for a family
// of kinds and are answered by the tag's own tests; any other value must equal the tag's itemType.
// The background kind never matches here.
bool Playfield::checkTileType(const Tile& tile, int itemType) {
    const Ref<TileTag> tag = tile.tag();
    if (!tag) return false;
    const int type = tag->itemType;
    switch (itemType) {
        case TileTag::ITEM_TYPE_ANY: return true;
        case TileTag::ITEM_TYPE_NON_FLOOR_AND_WALL: return !tag->isFloorOrWall();
        case TileTag::ITEM_TYPE_FLOORS_AND_RAMPS: return tag->isFloorOrRamp();
        case TileTag::ITEM_TYPE_BUILDING_OR_DECOR: return tag->isBuildingOrDecor();
        case TileTag::ITEM_TYPE_BACKGROUND: return false;
        default: return type == itemType;
    }
}

// Groups, names and selection

Playfield::Objects Playfield::getGroup(const std::string& group) const {
    Objects result;
    // An empty name yields no group; otherwise every object without a group would match it.
    if (group.empty()) return result;
    for (const Ref<GameObj>& obj : getAllObjects({.allRegions = true})) {
        if (obj->group == group) result.push_back(obj);
    }
    return result;
}

void Playfield::triggerGroup(const std::string& group) {
    // getGroup returns its own list, so a trigger that adds or removes objects does not disturb
    // this loop.
    for (const Ref<GameObj>& obj : getGroup(group)) obj->trigger();
}

int Playfield::sizeOfGroup(const std::string& group) const {
    const Objects objects = getAllObjects();
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [&group](const Ref<GameObj>& obj) { return obj->group == group; }));
}

Playfield::Objects Playfield::getObjectsByName(const std::string& objectName) const {
    Objects result;
    for (const Ref<GameObj>& obj : getAllObjects()) {
        if (obj->name == objectName) result.push_back(obj);
    }
    return result;
}

Playfield::Objects Playfield::getSelectedObjects() const {
    Objects result;
    for (const Ref<GameObj>& obj : getAllObjects()) {
        if (obj->selected) result.push_back(obj);
    }
    return result;
}

// Nearest and farthest

Ref<Tile> Playfield::getNearestTileToPlayer(const TileTag& tag) const {
    const Ref<Player> player = Player::getInstance();
    if (!player) return nullptr;
    // The tag is compared by address, so only tiles that share this very TileTag object qualify,
    // whereas getNearestTileToPos compares tags with equals.
    return nearestTile(regionTiles[curRegion], player->planetPos,
                       [&tag](const Tile& tile) { return tile.tag().get() == &tag; });
}

Ref<Tile> Playfield::getNearestTileToPos(const Ref<TileTag>& tag, const IsoVec& pos,
                                         const NearestTileOptions& options) const {
    // A caller's own list replaces the playfield's objects entirely, and its entries are not
    // checked for region.
    const Objects candidates = options.tiles ? *options.tiles : getAllObjects();
    return nearestTile(candidates, pos, [&](const Tile& tile) {
        // Either a matching item type or an equal tag is enough. With ignoreTag set, both are
        // bypassed and every tile goes on to the two tests below, which is how getRandomOpenPos
        // can pass a null tag.
        const bool typeMatches = options.itemType != -1 && tile.tag() && tile.tag()->itemType == options.itemType;
        const bool tagMatches = !options.ignoreTag && tag && tag->equals(tile.tag());
        if (!typeMatches && !tagMatches && !options.ignoreTag) return false;
        if (options.onlyWalkable && !isTileWalkable(tile.pos)) return false;
        // With ignoreIdentical, a tile exactly at pos is passed over, so a search that starts from
        // a tile can find its neighbour instead of itself.
        return !options.ignoreIdentical || tile.pos != pos;
    });
}

// Picks a random tile of the region, then takes the walkable tile nearest to it, which is the
// picked tile itself if it can be walked on. An empty region or one with no walkable tile gives a
// default IsoVec.
IsoVec Playfield::getRandomOpenPos() const {
    const Tiles& tiles = regionTiles[curRegion];
    if (tiles.empty()) return {};
    const int index = toInt(MathUtils::randInRange(0, static_cast<double>(tiles.size()) - 1, true));
    const Ref<Tile> open = getNearestTileToPos(nullptr, tiles[index]->pos, {.ignoreTag = true, .onlyWalkable = true});
    return open ? open->pos : IsoVec{};
}

Playfield::Tiles Playfield::getTeleportTiles(const Objects& gameObjects, bool curRegionOnly,
                                             std::optional<IsoVec> closePos) const {
    Tiles result;
    for (const Ref<GameObj>& obj : gameObjects) {
        const Ref<Tile> tile = refCast<Tile>(obj);
        if (!tile || !isTeleport(*tile)) continue;
        if (curRegionOnly && closePos) {
            const double dist = IsoVec::distSqr(tile->pos, *closePos);
            const auto farther = std::find_if(result.begin(), result.end(), [&](const Ref<Tile>& kept) {
                return tileLink(*kept) == tileLink(*tile) && IsoVec::distSqr(kept->pos, *closePos) > dist;
            });
            if (farther != result.end()) {
                *farther = tile;
                continue;
            }
        }
        result.push_back(tile);
    }
    return result;
}

// Turns both directions into a search for the largest measure. For tiles at x 2 and x 5 with z 0,
// the positive direction scores 2 and 5 and picks x 5, while the negative scores -2 and -5 and
// picks x 2. On a tie the first tile found stays, so foreground comes before background. The
// result is null when the region has no tile in these layers.
Ref<Tile> Playfield::getFarthestTile(SearchAxis axis, SearchDirection dir) const {
    const auto measure = [axis, dir](const Tile& tile) {
        const double along = axis == TILE_SEARCH_X ? tile.pos.x : tile.pos.y;
        // Larger is farther, so the negative direction is flipped.
        return dir == TILE_SEARCH_POS ? along + std::min(0.0, tile.pos.z) : -(along - std::max(0.0, tile.pos.z));
    };
    Ref<Tile> best;
    double bestValue = 0;
    for (const int layer : {LAYER_FOREGROUND, LAYER_BACKGROUND}) {
        for (const Ref<Tile>& tile : layerTiles[layer]) {
            if (tile->region() != curRegion) continue;
            const double value = measure(*tile);
            if (!best || value > bestValue) {
                best = tile;
                bestValue = value;
            }
        }
    }
    return best;
}

// Rectangles

Playfield::Rects Playfield::getAllRects(const RectQuery& options) const {
    Rects result;
    for (const Ref<GameObj>& obj : gameplayObjects) {
        const Ref<LevelRect> rect = refCast<LevelRect>(obj);
        // Here -1 means any region, unlike getRectsByPos, where an unset region means the current
        // one.
        if (!rect || (options.region != -1 && rect->region() != options.region)) continue;
        // A rectangle without its record passes any filter.
        if (options.action.empty() || !rect->rectGameData() || rect->type() == options.action) result.push_back(rect);
    }
    return result;
}

Playfield::Rects Playfield::getRectsByPos(const IsoVec& pos, const RegionOptions& options) const {
    const int region = options.region.value_or(curRegion);
    Rects result;
    for (const Ref<GameObj>& obj : gameplayObjects) {
        const Ref<LevelRect> rect = refCast<LevelRect>(obj);
        if (rect && rect->region() == region && rect->isPointInside(pos)) result.push_back(rect);
    }
    return result;
}

Playfield::Rects Playfield::getPlayerRects() const {
    const Ref<Player> player = Player::getInstance();
    if (!player) return {};
    // Uses the region the player is in, which need not be the one being shown.
    return getRectsByPos(player->planetPos, {.region = player->m_PlanetRegion});
}

// Creatures

std::vector<Ref<Monster>> Playfield::getAllMonsters(const CreatureQuery& options) const {
    std::vector<Ref<Monster>> result;
    for (const Ref<GameObj>& obj : gameplayObjects) {
        if (options.region != -1 && obj->region() != options.region) continue;
        // Both casts give null for an object of another class, so the one test below filters
        // either way.
        const Ref<Monster> monster = options.onlyPets ? Ref<Monster>(refCast<Pet>(obj)) : refCast<Monster>(obj);
        if (monster) result.push_back(monster);
    }
    return result;
}

std::vector<Ref<Moby>> Playfield::getAllMobys(const CreatureQuery& options) const {
    std::vector<Ref<Moby>> result;
    for (const Ref<GameObj>& obj : gameplayObjects) {
        if (options.region != -1 && obj->region() != options.region) continue;
        if (const Ref<Moby> moby = refCast<Moby>(obj)) result.push_back(moby);
    }
    return result;
}

// Cells

std::optional<IsoVec> Playfield::findSafeCollisionPos(const IsoVec& pos, int region, int searchSize) const {
    const int searchRegion = region == -1 ? curRegion : region;
    for (int r = 0; r < searchSize; ++r) {
        const int side = 2 * r + 1;
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                // Skips the inside of the square, which smaller rings have already tested. In ring
                // 1 the side is 3, so only i = 1, j = 1 is skipped.
                if (i != 0 && i != side - 1 && j != 0 && j != side - 1) continue;
                const IsoVec candidate{pos.x - i + r, pos.y - j + r, pos.z};
                if (!checkCollGrid(candidate, {.region = searchRegion})) return candidate;
            }
        }
    }
    return std::nullopt;
}

// Shortens the first step to 0.55 and leaves each further step whole: 1 gives 0.55, 2 gives 1.55,
// -3 gives -2.55. Values below one step are scaled, so 0.5 gives 0.275 and the two branches meet
// at 1.
double Playfield::getAdjacentTileDelta(double val) {
    if (std::abs(val) <= 1) return val * kAdjacentTileStep;
    return (val < 0 ? -1 : 1) * (std::abs(val) - 1 + kAdjacentTileStep);
}

void Playfield::clampPos(IsoVec& pos) {
    pos.x = MathUtils::clamp(pos.x, 0, numCols - kClampMargin);
    pos.y = MathUtils::clamp(pos.y, 0, numRows - kClampMargin);
}

double Playfield::clampRow(double row) {
    return MathUtils::clamp(row, 0, numRows);
}

double Playfield::clampCol(double col) {
    return MathUtils::clamp(col, 0, numCols);
}

// Changes both arguments in place to valid indexes, the last being one less than the count. The
// row comes first here, while tileExists takes the column first.
void Playfield::validateRowCol(int& row, int& col) {
    row = MathUtils::mini(MathUtils::maxi(row, 0), numRows - 1);
    col = MathUtils::mini(MathUtils::maxi(col, 0), numCols - 1);
}

// The tile cache of cell lookups

Playfield::Tiles Playfield::getTilesAt(const IsoVec& pos, int itemType, const TilesAtOptions& options) const {
    // A region out of range is pulled to the nearest valid index before it is used on the arrays.
    // clearTileCache does the same, so both reach the same cache.
    const int region = std::clamp(options.region.value_or(curRegion), 0, MAX_REGIONS - 1);
    auto& cache = tileCacheArray[region];
    const std::string key = pos.nodeStr2d();
    Tiles covering;
    if (const auto found = cache.find(key); found != cache.end()) {
        // This is a copy, so the filtering at the end leaves the cached list whole for the next
        // caller.
        covering = found->second;
    } else {
        covering.reserve(regionTiles[region].size());
        for (const Ref<Tile>& tile : regionTiles[region]) {
            // A tile being dragged is not counted as lying on any cell, which is why
            // clearTileCache has nothing to drop for one.
            if (tile->layer == LAYER_DRAG) continue;
            const auto& cells = tile->getPosGridSimple();
            // A tile larger than one cell is found from any cell it covers, not just from its own
            // position.
            if (std::any_of(cells.begin(), cells.end(), [&pos](const IsoVec& cell) {
                    return cell.col() == pos.col() && cell.row() == pos.row();
                })) {
                covering.push_back(tile);
            }
        }
        // An empty result is not stored. A bare cell is scanned again each time, and a tile placed
        // there later is found without an entry having to be dropped first.
        if (!covering.empty()) cache.emplace(key, covering);
    }
    std::erase_if(covering, [&](const Ref<Tile>& tile) {
        return (!options.ignoreZ && tile->pos.zGrid() != pos.zGrid()) || !checkTileType(*tile, itemType);
    });
    return covering;
}

// Drops the entries of the cells the tile covers at the time of the call. When a tile moves, its
// old cells must be cleared as well as its new ones, or lookups there keep returning the old list.
void Playfield::clearTileCache(int region, const Tile& tile) const {
    if (tile.layer == LAYER_DRAG) return;
    auto& cache = tileCacheArray[std::clamp(region, 0, MAX_REGIONS - 1)];
    for (const IsoVec& cell : tile.getPosGrid()) cache.erase(cell.nodeStr2d());
}

Ref<Tile> Playfield::getTileAt(const IsoVec& pos, int itemType, const TilesAtOptions& options) const {
    Tiles candidates;
    if (options.useCollGrid) {
        for (const Ref<GameObj>& obj : getCollGridObjects(pos, options.region.value_or(curRegion))) {
            if (const Ref<Tile> tile = refCast<Tile>(obj)) candidates.push_back(tile);
        }
    } else {
        candidates = getTilesAt(pos, itemType, options);
    }
    if (candidates.empty()) return nullptr;
    // Where a floor and a ramp share the cell, the ramp is preferred. For any other kind the first
    // candidate is returned.
    if (itemType == TileTag::ITEM_TYPE_FLOORS_AND_RAMPS) {
        const auto ramp = std::find_if(candidates.begin(), candidates.end(),
                                       [](const Ref<Tile>& tile) { return tile->tag() && tile->tag()->isRamp(); });
        if (ramp != candidates.end()) return *ramp;
    }
    return candidates.front();
}

// Highest means the greatest depth value, not the greatest z. On equal depth the first tile found
// stays.
Ref<Tile> Playfield::getHighestTileAt(const IsoVec& pos, int itemType, const TilesAtOptions& options) const {
    Ref<Tile> best;
    for (const Ref<Tile>& tile : getTilesAt(pos, itemType, options)) {
        if (!best || tile->depth > best->depth) best = tile;
    }
    return best;
}

// Picking at a stage point

int Playfield::compareGameObjectDepth(const GameObj& a, const GameObj& b) {
    if (a.layer != b.layer) return b.layer - a.layer;
    if (a.isEditorClassType() != b.isEditorClassType()) return a.isEditorClassType() ? -1 : 1;
    return a.m_DepthSortKey - b.m_DepthSortKey;
}

Ref<GameObj> Playfield::getObjectAtScreenCoords(int x, int y, const PickOptions& options) const {
    Objects candidates;
    for (const Ref<scene::DisplayObject>& leaf : GpuUtils::getObjectsUnderPoint(*this, {double(x), double(y)})) {
        // Climbs from the touched leaf to the nearest container that belongs to a game object. If
        // that object is on another layer the climb goes on, so an enclosing object can still
        // match.
        for (Ref<scene::Container> up = leaf->parent(); up && up.get() != this; up = up->parent()) {
            const Ref<GameObj> obj = GameObj::modelToGameObj(*up);
            if (!obj || (options.layer != -1 && obj->layer != options.layer)) continue;
            // Several leaves of one model lead to the same object, which is listed once, at the
            // place of its first leaf.
            if (std::find(candidates.begin(), candidates.end(), obj) == candidates.end()) candidates.push_back(obj);
            break;
        }
    }
    int number = 0;
    std::erase_if(candidates, [&](const Ref<GameObj>& obj) {
        // Numbers the candidates in the order they were found, as the last tie-break for the sort.
        // The number only advances for kept objects, so the key of a dropped one is used again by
        // the next. The tileType filter does not touch objects that are not tiles.
        obj->m_DepthSortKey = number;
        const Ref<Tile> tile = refCast<Tile>(obj);
        const bool drop = !obj->m_Model || !obj->m_Model->visible() ||
                          (options.tileType != -1 && tile && !tile->isType(options.tileType));
        if (!drop) ++number;
        return drop;
    });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Ref<GameObj>& a, const Ref<GameObj>& b) { return compareGameObjectDepth(*a, *b) < 0; });
    for (const Ref<GameObj>& obj : candidates) {
        // A background object is accepted without a hit test. Other layers sort by number, higher
        // ones first, and their objects must pass hitTest to be picked.
        if (obj->layer == LAYER_BACKGROUND || obj->hitTest(x, y)) return obj;
    }
    return nullptr;
}

Playfield::Tiles Playfield::getTilesAtScreenCoords(int x, int y, const TilesAtScreenOptions& options) const {
    Tiles result;
    for (const Ref<GameObj>& obj : getAllObjects()) {
        const Ref<Tile> tile = refCast<Tile>(obj);
        if (!tile || !tile->m_Model || !tile->m_Model->parent() || !tile->isType(options.tileType)) continue;
        const Point screen = getScreenCoordsFromIso(tile->pos);
        // A cheap distance check that spares far tiles the hit test. A tile whose art reaches
        // beyond this distance is not found from its far end.
        if (std::abs(screen.x - x) > kScreenSearchReach || std::abs(screen.y - y) > kScreenSearchReach) continue;
        if (!tile->hitTest(x, y)) continue;
        // Drops tiles touched more than half a tile height below their own screen position, where
        // only a part that hangs down is under the point.
        if (options.ignoreDanglers && y > screen.y + Iso::getTileHeight() / 2) continue;
        result.push_back(tile);
    }
    return result;
}

Ref<Tile> Playfield::getTileAtScreenCoords(int x, int y, const Ref<Tile>& testTile, int layer,
                                           const TileAtScreenOptions& options) const {
    // The caller's test tile wins at once if it is hit, before its layer, region or type is looked
    // at.
    if (testTile && testTile->hitTest(x, y)) return testTile;
    if (layer < 0 || layer >= TOTAL_LAYERS) return nullptr;
    constexpr int kNoScore = -9999999;
    const int region = options.region.value_or(curRegion);
    Ref<Tile> best;
    int kept = kNoScore;
    for (const Ref<Tile>& tile : layerTiles[layer]) {
        if (tile->region() != region || !tile->m_Model || !tile->m_Model->parent()) continue;
        if (!tile->isType(options.itemType) || !tile->hitTest(x, y)) continue;
        const Ref<TileTag> tag = tile->tag();
        const bool ground = tag && (tag->isFloorOrWall() || tag->isRamp());
        // Ground tiles are scored as if they lay one cell back on both axes, so a floor and an
        // object at the same position do not get the same score.
        const IsoVec at = ground ? IsoVec{tile->pos.x - 1, tile->pos.y - 1, tile->pos.z} : tile->pos;
        const double score = at.screenY();
        if (score > kept) {
            best = tile;
            kept = toInt(score);
        }
    }
    return best;
}

}  // namespace driftkin
