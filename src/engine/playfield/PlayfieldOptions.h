#pragma once

#include "engine/playfield/IsoVec.h"

// The named options of the playfield's operations. An absent region stands for the one that is shown.

namespace driftkin {

class GameObj;
class Moby;
class Model;
class Tile;

struct PlayfieldOptions {
    bool levelEditor = false;
};

struct RegionOptions {
    std::optional<int> region = {};
};

struct LoadTileOptions {
    bool noLoad = false;
    std::optional<int> region = {};
    /// -1 draws a new id.
    int newLuid = -1;
};

struct MoveTileOptions {
    bool sort = true;
};

struct UpdateTileOptions {
    bool noSort = false;
};

struct CreateObjectOptions {
    int luid = 0;
};

/// Requests that are queued together merge: a later value replaces an earlier one, and absent counts as false.
struct SortOptions {
    std::optional<bool> includeBackground = {};
    std::optional<bool> depthSort = {};
    std::optional<bool> fast = {};
    std::optional<bool> sortAllRegions = {};
    std::optional<int> region = {};
    std::optional<bool> rebuildSortGrid = {};
    std::optional<bool> forceSort = {};
};

struct RenderOptions {
    std::optional<int> region = {};
    bool sort = false;
    bool updateDisplayList = true;
};

struct CollisionOptions {
    std::optional<int> region = {};
    /// Creatures are never in the grid, so this changes nothing.
    const Moby* ignoreMoby = nullptr;
    bool traceColl = false;
};

/// -1 stands for any class, layer, range or store item.
struct ObjectQuery {
    bool visibleOnly = false;
    int classType = -1;
    std::optional<int> region = {};
    bool allRegions = false;
    int layer = -1;
    double range = -1;
    std::optional<IsoVec> pos = {};
    int storeItemId = -1;
};

struct ObjectsAtOptions {
    std::optional<int> region = {};
    bool ignoreFloors = false;
};

struct TilesByPosOptions {
    bool flattenZ = false;
    std::optional<int> region = {};
};

struct TilesAtOptions {
    bool ignoreZ = false;
    std::optional<int> region = {};
    /// Read by `getTileAt` only.
    bool useCollGrid = false;
};

struct NearestTileOptions {
    int itemType = -1;
    bool ignoreTag = false;
    /// The objects of the shown region when absent.
    std::optional<std::vector<Ref<GameObj>>> tiles = {};
    bool onlyWalkable = false;
    bool ignoreIdentical = false;
};

struct TilesAtScreenOptions {
    int tileType = -1;
    bool ignoreDanglers = true;
};

struct TileAtScreenOptions {
    std::optional<int> region = {};
    int itemType = -1;
};

struct PickOptions {
    int layer = -1;
    int tileType = -1;
};

struct RectQuery {
    /// Any when empty.
    std::string action = {};
    /// -1 searches every region.
    int region = -1;
};

struct CreatureQuery {
    /// -1 searches every region.
    int region = -1;
    bool onlyPets = false;
};

enum TileSelectResult : int {
    kTileSelectValid = 0,
    kTileSelectInvalid = 1,
    /// Refused, but shown with a red arrow, so that a tap can explain why.
    kTileSelectInvalidButPossible = 2,
};

struct TileSelectOptions {
    bool showCancelButton = true;
};

enum PlacementEndOn : int {
    /// On buttons when there is a cancel callback, else on a click.
    kPlacementEndOnDefault = 0,
    kPlacementEndOnButtons = 1,
    kPlacementEndOnClick = 2,
    kPlacementEndOnCaller = 3,
};

/// Takes the object under the placement, which may be null, and the cell.
using PlacementCallback = Callback<void(const Ref<GameObj>& target, const IsoVec& cell)>;
using PlacementValidator = Callback<bool(const Ref<GameObj>& target, const IsoVec& cell)>;

struct PlacementOptions {
    PlacementCallback hoverCallback = {};
    PlacementValidator validateCallback = {};
    Callback<void()> cancelCallback = {};
    PlacementEndOn endOn = kPlacementEndOnDefault;
    int xTiles = 1;
    int yTiles = 1;
    /// In the playfield's pixels; under the middle of the screen when absent.
    std::optional<double> startX = {};
    std::optional<double> startY = {};
    /// Wins over `startX` and `startY`.
    std::optional<IsoVec> startPos = {};
    /// Either a model, of which a copy is placed, or a tile.
    Ref<Model> model = {};
    Ref<Tile> tile = {};
    bool showMoveButton = false;
};

}  // namespace driftkin
