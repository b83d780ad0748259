#pragma once

#include <array>
#include <map>

#include "engine/input/InputManager.h"
#include "engine/playfield/BitSet.h"
#include "engine/playfield/PlayfieldOptions.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace display {
struct MouseEvent;
}
namespace scene {
class Juggler;
class Tween;
enum class Transition;
}  // namespace scene

class ColorFilter;
class GridFootprint;
class LevelRect;
class Loot;
class Monster;
class QuadTree;
class XmlElement;
struct PlayfieldDozadVO;
struct PlayfieldLoadStatsVO;
struct SortGridVO;
struct TileDozadVO;
struct TileTag;

/// The isometric view of the loaded level, and the registry through which its objects are found.
/// Its own position is the camera's offset. An item type or region of -1 stands for any, unless noted.
class Playfield final : public scene::Container {
public:
    using Tiles = std::vector<Ref<Tile>>;
    using Objects = std::vector<Ref<GameObj>>;
    using Rects = std::vector<Ref<LevelRect>>;
    using enum TileSelectResult;
    using enum PlacementEndOn;

    static constexpr char EVENT_PLAYFIELD_LOADED[] = "EVENT_PLAYFIELD_LOADED";
    static constexpr char EVENT_CHANGE_REGIONS[] = "EVENT_CHANGE_REGIONS";
    static constexpr char EVENT_TRIGGER[] = "EVENT_TRIGGER";
    static constexpr char EVENT_ADDED_LOOT[] = "EVENT_ADDED_LOOT";

    static constexpr int MAX_REGIONS = 20;
    static constexpr int LAYER_BACKGROUND = 0;
    static constexpr int LAYER_FOREGROUND = 1;
    static constexpr int LAYER_DRAG = 2;
    static constexpr int TOTAL_LAYERS = 3;

    static constexpr int bgndObjDepthAdj = -1000;
    static constexpr std::array<int, 12> depthValsByItemType = {
        bgndObjDepthAdj, bgndObjDepthAdj, bgndObjDepthAdj,    2, 2, 3, 2, 2, 2,
        bgndObjDepthAdj, bgndObjDepthAdj, bgndObjDepthAdj / 2};
    static constexpr int SMART_SORT_MAX_ITERATIONS = 100000;
    /// A tile of this definition takes part in the sort but is never shown.
    static constexpr int DUMMY_SORT_TILE_ID = 675;
    static constexpr int numRows = 7;
    static constexpr int numCols = 5;

    static constexpr double kZoomMin = 0.2;
    static constexpr double kZoomMax = 1;
    static constexpr double kZoomTweenTime = 0.4;
    static constexpr double kDefaultPanSeconds = 1.5;

    static constexpr int kMaxHabitatsPerIsland = 3;
    static constexpr int kMaxQuantumsPerIsland = 1;
    static constexpr int kNearestValidBuildingMaxDistToCheck = 50;
    static constexpr int kNearestValidBuildingMaxTimeToCheckMs = 125;

    enum SortStatus : int { SMART_SORT_STATUS_FAIL = 0, SMART_SORT_STATUS_SUCCESS = 1 };
    enum SearchAxis : int { TILE_SEARCH_X, TILE_SEARCH_Y };
    enum SearchDirection : int { TILE_SEARCH_POS, TILE_SEARCH_NEG };
    enum CanBuyTileStatus : int { kPlayfieldCanBuyTileStatusOk = 0, kPlayfieldCanBuyTileStatusMaxTilesPerIsland = 1 };

    explicit Playfield(const PlayfieldOptions& options = {});
    ~Playfield() override;
    void start() override;

    /// The newest playfield, or null.
    static Ref<Playfield> getInstance();
    static void registerClassAliases();
    static void setScaleInit();
    static bool initialScaleInited();

    // Adding, moving and removing objects

    /// Neither loads the tile's art nor sorts.
    void addTile(Tile& tile, int layer = LAYER_FOREGROUND);
    Ref<Tile> loadPlayfieldTile(TileTag& tag, const IsoVec& pos, int rot = 0, int layer = LAYER_FOREGROUND,
                                bool allowOverlap = false, const LoadTileOptions& options = {});
    /// Rounds the corners 0, 1 and 3 in place, and fills the cells between them.
    void loadTilesByRect(std::vector<IsoVec>& points, TileTag& tag, int layer = LAYER_FOREGROUND);
    /// A region of -1 stands for the shown one.
    void addGameplayObject(GameObj& obj, int region = -1);
    void addObject(const Ref<GameObj>& obj);
    void addLoot(const Ref<Loot>& loot);
    void moveTile(Tile& tile, IsoVec newPos, int layer = LAYER_FOREGROUND, const MoveTileOptions& options = {});
    void moveTileLayer(Tile& tile, int layer);
    /// For a tile that is in no grid yet.
    void setTileRegion(Tile& tile, int region);
    // What is removed is also cleaned up, unless the removal is undoable.
    void removeTile(Tile& tile, bool undoable = false);
    void removeTiles(IsoVec pos, int itemType, int layer = LAYER_FOREGROUND, bool undoable = false);
    void removeWallTile(IsoVec pos);
    void removeGameplayObject(GameObj& obj, bool undoable = false, bool remember = true);
    void removeObject(const Ref<GameObj>& obj, bool undoable = false, bool remember = true);
    void hideGameplayObject(GameObj& obj);
    void showGameplayObject(GameObj& obj);
    void setObjectVisibilityByRegion(GameObj& obj);
    bool checkGameplayObjectVisibility(const GameObj& obj) const;

    // Layers above the world

    void addHud(scene::DisplayObject& hud);
    void removeHud(scene::DisplayObject& hud, bool dispose = false);
    void addOverlay(scene::DisplayObject& overlay, double x = 0, double y = 0);
    void removeOverlay(scene::DisplayObject& overlay);
    void setLayerVisibility(int layer, bool visible);

    // Loading and unloading

    void loadLevel(const std::string& filename);
    void receiveLevelCallback(const Bytes& bytes);
    void parseLevelByteArray(const Bytes& bytes);
    void parseGameObjectDozad(const PlayfieldDozadVO& level);
    static void parseGameData(const XmlElement& node, const Ref<GameObj>& obj);
    /// Makes and adds a beast, a rectangle or a path node; null for another class or an unknown beast.
    Ref<GameObj> createGameplayObject(int classType, int id, const IsoVec& pos, int rot,
                                      const CreateObjectOptions& options = {});
    bool xmlDataReady() const;
    bool xmlDataParsed() const;
    /// The level file could not be fetched or decoded, so `xmlDataReady` will stay false.
    bool levelLoadFailed() const;
    /// -1 stands for the shown region.
    void loadRegionTiles(int newRegion = -1);
    void incPendingTileLoads(Tile& tile);
    void decPendingTileLoads(Tile& tile);
    void tileLoadComplete(Tile& tile);
    bool areTilesLoaded() const;
    int getNumTilesLoading() const;
    /// Runs the next stage that finishes a load, once the art has arrived.
    void handleTriggeredEvents();
    void terminatePendingSelection();
    void unloadLayer(int layer);
    void unloadLayers();
    void unloadTiles();
    void unloadGameplay();
    void unloadAll();

    // Regions and warps

    void addRegion(int region);
    bool regionExists(int region) const;
    std::vector<int> getRegions() const;
    int lastRegion() const;
    void setRegion(int region);
    /// A rotation or region of -1 keeps the current one.
    void warpPlayerToPos(IsoVec pos, int rot = -1, int region = -1);
    void warpPlayerToLUID(int luid);

    // The frame

    void update();
    /// Throws outside the play mode.
    void updateGameplay();
    void updateAllMobyTints();
    bool regionHasTintRectangles(int region) const;

    // Depth sorting

    /// The sort runs at the start of the next update.
    void queueSort(const SortOptions& options = {});
    void refresh(const SortOptions& options = {});
    void setDisplayListDirty();
    void sortIfNecessary();
    void sort(const SortOptions& options = {});
    void sortObjects(const SortOptions& options = {});
    SortStatus smartSort(int layer, const SortOptions& options = {});
    void rebuildSortGrid(int layer, int region);
    void addTileToSortGrid(Tile& tile, int layer);
    void removeTileFromSortGrid(Tile& tile, int layer);
    void sortObject(GameObj& obj);
    void sortMoby(Moby& moby);
    Ref<Tile> getBestSortTileFromList(GameObj& obj, const Tiles& tiles) const;

    // Culling and drawing

    void qvRender(const RenderOptions& options = {});
    void updateDisplayList();
    void generateQuadTree();
    void regenerateQuadTree();
    Ref<QuadTree> getQuadTree(int region) const;
    bool isObjectOnScreen(const GameObj& obj, double extendedReachInTiles = 2) const;
    bool isObjectOnScreenWithMargin(const GameObj& obj, int xMargin, int yMargin) const;
    bool isObjectOnScreenWithMarginSameRegion(const GameObj& obj, int xMargin, int yMargin, int stageWidth,
                                              int stageHeight) const;
    /// Files a tile again after its position, size or art has changed.
    void updateTilePosition(Tile& tile, int layer = LAYER_FOREGROUND, const UpdateTileOptions& options = {});
    void updateTileGrids(Tile& tile, int layer = LAYER_FOREGROUND);
    void removeTileFromGrids(Tile& tile, int layer = LAYER_FOREGROUND);

    // Camera: zoom

    double zoomFactor() const;
    void setZoomFactor(double value);
    /// The anchor is a stage point that stays in place; by default the middle of the screen.
    void changeZoomLevel(double zoom, std::optional<Point> anchorPoint = {});
    void multiplyZoom(double zoom, std::optional<Point> anchorPoint = {});
    /// A positive delta zooms out by one stop, any other zooms in.
    void cycleZoom(int delta);
    void autoZoom(double zoom, double durationSeconds);
    void cancelAutoZoom();
    void zoomIn();
    void zoomOut();
    void enableZoom();
    void disableZoom();

    // Camera: panning, bounds and hitching

    /// Eases out unless another transition is given.
    void autoPan(double x, double y, double durationSeconds, std::optional<scene::Transition> transition = {});
    void cancelAutoPan();
    void panToScreenPos(int x, int y, double seconds = kDefaultPanSeconds);
    // These also move the player's position to the target.
    void panToIsoPos(IsoVec pos, double seconds = kDefaultPanSeconds);
    void panToGameObj(const GameObj& gameObj, double seconds = kDefaultPanSeconds);
    void panToGameObjCenter(const GameObj& gameObj, double seconds = kDefaultPanSeconds);
    void panToTileAt(IsoVec pos, double seconds = kDefaultPanSeconds);
    void panToPlayerPos(double seconds = kDefaultPanSeconds);
    void centerOnPlayerPos();
    void shiftPlayfield(double x, double y);
    double timeInSecsSinceLastUserPan() const;
    void setCameraBounds();
    /// The camera rectangle's four corners on the screen at the current zoom, taken at the outer edges of its border
    /// cells, in the order of the rectangle's points; empty without camera bounds. (The level background sizes and
    /// moves its layers by them.)
    std::vector<Point> getCameraBoundsScreenCorners() const;
    void reboundCamera();
    void hitchCamera(GameObj& gameObj);
    void unhitchCamera();
    void updateHitchedCamera(double nextX, double nextY);
    void onResize();

    // Between stage points and the grid

    Point getScreenCoords(int x, int y) const;
    Point getScreenCoordsFromIso(const IsoVec& pos) const;
    IsoVec getIsoFromScreenCoords(double mouseX, double mouseY) const;
    IsoVec screenToIso(int sx, int sy, bool round = false) const;
    double screenX(const IsoVec& pos) const;
    double screenY(const IsoVec& pos) const;

    // Choosing a tile

    bool startTileSelect(Callback<TileSelectResult(Tile&)> validateCallback, Callback<void(Tile&)> completeCallback,
                         Callback<void()> cancelCallback = {}, Callback<void(Tile&)> invalidCallback = {},
                         int layer = LAYER_FOREGROUND, const TileSelectOptions& options = {});
    void attemptTileSelect(Tile& tile);
    void cancelTileSelect();
    /// Null cancels.
    void completeTileSelect(const Ref<Tile>& tile);
    bool isTileSelectInProgress() const;
    /// Cancels a running tile selection and a running placement.
    void clearPlayfieldInterations();

    // Placing a building

    void startPlacement(PlacementCallback completeCallback, const PlacementOptions& options);
    /// Cancels when the cell is not valid.
    void completePlacement();
    void cancelPlacement();
    /// Runs no callback.
    void endPlacement();
    bool isPlacementInProgress() const;
    /// Whether a placement is in progress and its widget, which is drawn over the tiles and their bubbles, lies under
    /// the stage point: a tap there is the placement's.
    bool placementCovers(Point stagePoint) const;
    bool isPlacementValid() const;
    void setPlacementModel(const Ref<scene::DisplayObject>& model);
    void qvRenderPlacementGui();
    void startHighlightTile(Tile& tile, PlacementEndOn endOn = kPlacementEndOnDefault);
    void endHighlightTile();
    void startMoveTile(Tile& tile, PlacementEndOn endOn = kPlacementEndOnDefault);
    void endMoveTile();

    // Islands

    bool validBuildingPlacement(const TileTag& tileTag, const IsoVec& pos, const Tiles& ignoreTiles = {}) const;
    IsoVec nearestValidBuildingPlacement(const TileTag& tileTag, int screenX, int screenY) const;
    /// A valid cell for a building, and how much of its art would be drawn over others' there, or others' over it.
    struct BuildingSpot {
        IsoVec cell;
        /// The points of the comparison grid drawn both by it and by another building, beyond the few that pads
        /// which only touch share; 0 where it stands clear.
        int crowding = 0;
        bool isClear() const { return crowding == 0; }
    };
    /// Of the valid cells on the islands that may take the building, the one where it stands clearest of the others as
    /// the player sees it. Where its art meets no other building's art, of those cells the one that leaves the most
    /// such cells for another of its kind; else the one where it meets the least, and of those the nearest to the cell
    /// under the stage point. Of cells as good, the nearest, and of those as near, the one where the looks that their
    /// upgrades will give it and the others meet least. A building being upgraded or whose art has not come yet counts
    /// with its footprint's whole area. Nothing when no cell takes the building.
    /// Searched on the islands `within` only, of those that may take it, when they are given.
    std::optional<BuildingSpot> clearestBuildingPlacement(const TileTag& tileTag, int screenX, int screenY,
                                                          const std::optional<Tiles>& within = {}) const;
    /// The islands, of those that may take a building, on which one of the player's buildings of that type stands.
    Tiles islandsHolding(const std::string& buildingType) const;
    /// Whether the building can stand anywhere on the islands that may take it, clear of the others or not.
    bool hasValidBuildingPlacement(const TileTag& tileTag) const;
    /// The screen area that a building's art keeps within, standing at that cell: as wide as its footprint, from the
    /// footprint's front corner up to twice the footprint's depth on screen. In the playfield's pixels.
    static Rect buildingArea(const IsoVec& pos, int xTiles, int yTiles);
    /// Of the valid cells on the islands that may take the building that the test accepts, the one nearest `start`.
    std::optional<IsoVec> nearestIslandCell(const TileTag& tileTag, const IsoVec& start,
                                            const std::function<bool(const IsoVec&)>& accepts) const;
    /// Holds placements to the islands that have room for the tag, until the set is reset.
    void calcValidBuildingPlacementIslands(const TileTag& tileTag, const Ref<Tile>& ignoreTile = nullptr);
    void resetValidBuildingPlacementIslands();
    CanBuyTileStatus canBuyTile(const TileTag& tileTag);
    Ref<Tile> getBuildingOnIsland(const Tile& tile, const std::string& buildingType) const;
    void unlockTiles(int storeItemId);
    /// Where an island lies from another as the player sees them: -1 to the left or above, 1 to the right or below, 0
    /// where it lies about level with the other on that axis.
    struct ScreenSide {
        int across = 0;
        int down = 0;
    };
    /// Where the locked island that the expansion opens lies from the largest open island the player builds on;
    /// nothing when the shown level has no such island.
    std::optional<ScreenSide> whereExpansionLies(int storeItemId) const;

    // Collision

    void addObjToCollGrid(GameObj& obj);
    void removeObjFromCollGrid(GameObj& obj);
    const Objects& getCollGridObjects(const IsoVec& pos, int region) const;
    /// True when blocked, as is every cell that holds nothing.
    bool checkCollGrid(const IsoVec& pos, const CollisionOptions& options = {}) const;
    bool isTileWalkable(const IsoVec& pos, const CollisionOptions& options = {}) const;
    bool isTileOccupied(const IsoVec& pos) const;
    void setTileCollision(Tile& tile, int kind);
    /// A region of -1 stands for the shown one.
    std::optional<IsoVec> findSafeCollisionPos(const IsoVec& pos, int region = -1, int searchSize = 4) const;

    // Finding objects by id, name and kind

    Ref<Tile> getTileByLuid(int luid) const;
    Ref<GameObj> getObjectByLuid(int luid) const;
    /// Also finds objects that got their id after they were added.
    Ref<GameObj> getObjByLUID(int luid) const;
    bool isActiveTile(const Tile& tile) const;
    Objects getAllObjects(const ObjectQuery& options = {}) const;
    Tiles getTiles(int itemType = -1, int layer = LAYER_FOREGROUND, int region = -1) const;
    /// Of every layer, in order of addition.
    const Tiles& getRegionTiles(int region) const;
    Tiles getTilesByTileAction(const std::string& action) const;
    Tiles getTeleportTiles(const Objects& gameObjects, bool curRegionOnly = true,
                           std::optional<IsoVec> closePos = {}) const;
    Objects getGroup(const std::string& group) const;
    void triggerGroup(const std::string& group);
    int sizeOfGroup(const std::string& group) const;
    Objects getObjectsByName(const std::string& objectName) const;
    Objects getSelectedObjects() const;
    Rects getAllRects(const RectQuery& options = {}) const;
    std::vector<Ref<Monster>> getAllMonsters(const CreatureQuery& options = {}) const;
    std::vector<Ref<Moby>> getAllMobys(const CreatureQuery& options = {}) const;
    static bool checkTileType(const Tile& tile, int itemType);

    // Finding objects by place

    Objects getObjectsAt(const IsoVec& pos, const ObjectsAtOptions& options = {}) const;
    Tiles getTilesByPos(const IsoVec& pos, const TilesByPosOptions& options = {}) const;
    /// The tiles outside the drag layer whose footprint covers the cell.
    Tiles getTilesAt(const IsoVec& pos, int itemType = -1, const TilesAtOptions& options = {}) const;
    Ref<Tile> getTileAt(const IsoVec& pos, int itemType = -1, const TilesAtOptions& options = {}) const;
    Ref<Tile> getHighestTileAt(const IsoVec& pos, int itemType = -1, const TilesAtOptions& options = {}) const;
    bool tileExists(int col, int row, int itemType = -1, int layer = LAYER_FOREGROUND) const;
    Tiles getTilesInRange(const IsoVec& pos, double range) const;
    Ref<Tile> getNearestTileToPlayer(const TileTag& tag) const;
    Ref<Tile> getNearestTileToPos(const Ref<TileTag>& tag, const IsoVec& pos,
                                  const NearestTileOptions& options = {}) const;
    Ref<Tile> getFarthestTile(SearchAxis axis, SearchDirection dir) const;
    IsoVec getRandomOpenPos() const;
    Rects getRectsByPos(const IsoVec& pos, const RegionOptions& options = {}) const;
    Rects getPlayerRects() const;
    static bool checkDistance(const IsoVec& pos1, const IsoVec& pos2, double dist);
    static double getAdjacentTileDelta(double val);
    static void clampPos(IsoVec& pos);
    static double clampRow(double row);
    static double clampCol(double col);
    static void validateRowCol(int& row, int& col);

    // Picking at a stage point

    Ref<GameObj> getObjectAtScreenCoords(int x, int y, const PickOptions& options = {}) const;
    Tiles getTilesAtScreenCoords(int x, int y, const TilesAtScreenOptions& options = {}) const;
    Ref<Tile> getTileAtScreenCoords(int x, int y, const Ref<Tile>& testTile = nullptr, int layer = LAYER_FOREGROUND,
                                    const TileAtScreenOptions& options = {}) const;
    static int compareGameObjectDepth(const GameObj& a, const GameObj& b);

    /// The region that is shown. `setRegion` changes it.
    int curRegion = 0;
    bool levelEditor = false;
    bool viewBoundsActive = false;
    bool m_AutoPanning = false;
    /// Null until a level has loaded.
    Ref<LevelRect> m_CameraBounds;

    // Pointer handling

    InputManager::Status inputHandler(Event& event);

    // ---- Registry (the world model's lists, read by the queries) ----

    std::array<Tiles, TOTAL_LAYERS> layerTiles;
    std::array<Ref<scene::Container>, TOTAL_LAYERS> layerClips;
    std::array<bool, TOTAL_LAYERS> layerVisibility = {true, true, true};
    std::array<Tiles, MAX_REGIONS> regionTiles;
    Objects gameplayObjects;
    Tiles actionTiles;
    Objects removedGameplayObjects;
    std::vector<Ref<Loot>> loots;
    std::map<int, Ref<Tile>> tilesByLuid;
    std::map<int, Ref<GameObj>> objectsByLuid;
    std::map<int, bool> regionsInUse;
    Ref<scene::Container> overlayLayer;

    // ---- Regions ----

    /// The region shown before the last switch; -1 when none is recorded.
    int prevRegion = -1;
    bool changingRegions = false;
    /// The region being switched to; -1 when none.
    int targetRegion = -1;

    // ---- Display sprites ----

    Ref<scene::Container> background;
    Ref<scene::Container> foreground;
    Ref<scene::Container> dragClip;
    Ref<scene::Container> lootLayer;
    Ref<scene::Container> hudLayer;
    std::vector<Ref<scene::DisplayObject>> overlays;

    // ---- Level loading ----

    Ref<PlayfieldLoadStatsVO> m_PlayfieldLoadStatsVO;
    int m_CancelKey = 0;
    bool savedDataReady = false;
    bool savedDataParsed = false;
    bool m_LevelLoading = false;
    /// The level file could not be fetched, or its bytes could not be decoded.
    bool m_LevelLoadFailed = false;
    int m_PendingTileLoads = 0;
    bool m_OnPlayfieldLoadedTriggered = false;
    /// Which finishing stage the next trigger runs.
    int m_PlayfieldLoadState = 0;

    // ---- Depth sorting ----

    /// By layer, then by region.
    std::array<std::array<Ref<SortGridVO>, MAX_REGIONS>, TOTAL_LAYERS> sortGrids;
    /// A sort is queued.
    bool m_ForegroundDirty = false;
    SortOptions m_SortOptions;
    bool fastSortFlag = false;

    // ---- Culling ----

    std::array<Ref<QuadTree>, MAX_REGIONS> quadTrees;
    /// The nodes of the shown region's tree that held the tiles found by the last display-list pass.
    BitSet quadTreeNodeIds{1280};
    double displayListLastX = kDisplayListUnset;
    double displayListLastY = kDisplayListUnset;

    // ---- The frame ----

    /// Reused every frame; only the first entries written in a frame count.
    Objects gameObjOnScreen;
    Objects gameObjOffScreen;
    /// Empty where the region has not been asked about yet.
    mutable std::array<std::optional<bool>, MAX_REGIONS> _regionHasTintRectangles;

    // ---- Camera ----

    double m_ZoomFactor = kStartZoom;
    std::vector<double> m_ZoomCycle = {1, 0.6, 0.4, 0.2};
    bool zoomable = true;
    bool m_AutoZooming = false;
    Ref<scene::Tween> m_ZoomTween;
    Ref<scene::Tween> m_PanTween;
    double lastUserDragTimeInSecs = 0;
    Ref<GameObj> cameraHitchObject;

    static constexpr double kStartZoom = 0.6;
    static constexpr double kDisplayListUnset = 99999;
    /// The sound of a placed building; -1 until the first playfield looks it up.
    static inline int s_TilePlacedSoundId = -1;

    // ---- Tile selection ----

    /// The valid candidates, then the refused ones that are still shown.
    Tiles tileSelectOptions;
    Tiles tileSelectInvalidOptions;
    /// Set only while the chosen tile is being completed.
    Ref<Tile> tileSelectTarget;

    // ---- Placement ----

    PlacementEndOn placementEndOn = kPlacementEndOnDefault;
    int placementXTiles = 1;
    int placementYTiles = 1;
    /// In the playfield's pixels; its cell is the placement cell.
    Point placementScreenPosition;
    std::optional<IsoVec> placementIso;
    Ref<GameObj> placementTarget;
    bool placementIsTile = false;
    bool placementIsMobile = false;
    bool placementShowMoveButton = false;
    /// The current press drags the placement.
    bool placementDrag = false;
    Ref<scene::DisplayObject> placementModel;
    Ref<scene::Container> placementGui;
    /// Files the cell under the placement point, after the finger has moved it.
    void updatePlacement();

    // ---- Pointer handling ----

    /// The current press drags the camera.
    bool draggable = false;

private:
    // Construction
    static inline std::vector<Weak<Playfield>> allInstances;
    void onAddedToStage();
    PlayfieldOptions m_Options;

    // Level loading
    void onLevelLoadFailed(const std::string& reason);
    void parseTileDozads(const PlayfieldDozadVO& level);
    Ref<Tile> buildTileFromDozad(TileDozadVO& record, TileTag& tag, bool onHomeworld, bool& playerOwned,
                                 std::vector<int>& playerTileLuids);
    void placeLevelTile(Tile& tile);
    void finishGameplayObjects(const std::vector<Ref<GameObj>>& created);
    void onPlayfieldLoaded0();
    void onPlayfieldLoaded1();
    void endPreviousRegion();
    void findPlayerIslands();
    void reportLoadProfiling();

    // Culling
    void restackLayers();
    void qvRenderTileSelectGui();
    void insertByTileSortIndex(scene::Container& sprite, Tile& tile, int& from);
    void updateDisplayListObjects(const std::vector<Ref<scene::DisplayObject>>& noted);

    // Camera
    static int stageWidth();
    static int stageHeight();
    static void onAutoZoomComplete(Playfield& playfield);
    static void onPanComplete(Playfield& playfield);
    void measureCameraBounds();

    // Islands
    Tiles m_PlayerIslands;

    // Tile cache of the cell lookups
    void clearTileCache(int region, const Tile& tile) const;
    mutable std::array<std::unordered_map<std::string, Tiles>, MAX_REGIONS> tileCacheArray;

    // Pointer handling
    void onMyMouseDown(const display::MouseEvent& event);
    void onMyMouseMove(const display::MouseEvent& event);
    InputManager::Status onMyMouseUp(const display::MouseEvent& event);
    void onMyMouseClick(display::MouseEvent& event);
    void onMyLongPress();
    bool pressAllowed() const;
    bool placementWidgetContains(Point stagePoint) const;

    // Tile selection
    void panToTileSelectOptions();
    void buildTileSelectArrows(bool showCancelButton);
    void cleanupTileSelectArrows();
    void fadeTileSelectArrows(const Tile& chosen);
    Callback<TileSelectResult(Tile&)> m_TileSelectValidate;
    Callback<void(Tile&)> m_TileSelectComplete;
    Callback<void()> m_TileSelectCancel;
    Callback<void(Tile&)> m_TileSelectInvalid;
    Ref<scene::Container> tileSelectGui;
    Ref<scene::Juggler> tileSelectTweenRunner;
    std::vector<Ref<scene::Tween>> tileSelectBounceTweens;
    /// The arrow holders, in the order of the candidates.
    std::vector<std::pair<Ref<scene::Container>, Ref<Tile>>> m_TileSelectArrows;

    // Placement
    void placementOnLoadModel(const Ref<scene::DisplayObject>& model, int serial);
    /// The placement of that serial has not ended.
    bool isPlacementCurrent(int serial) const;
    /// After a zoom, puts the placement point back on its cell at the new scale.
    void rederivePlacementPoint();
    void refreshPlacementValidity();
    void ensurePlacementGui();
    /// Puts the confirm, cancel and move images beside the placed art, by the art's bounds and their own sizes.
    void layOutPlacementButtons();
    Ref<scene::DisplayObject> placementImage(const char* name) const;
    PlacementCallback m_PlacementComplete;
    PlacementCallback m_PlacementHover;
    PlacementValidator m_PlacementValidate;
    Callback<void()> m_PlacementCancel;
    bool m_PlacementValid = false;
    /// How opaque the placed art was before the placement took it, which it gets back when released.
    double m_PlacementModelAlpha = 1;
    /// Counts placements, so that a copy of a model that arrives after its placement ended is dropped.
    int m_PlacementSerial = 0;
    Ref<scene::Container> m_PlacementModelHolder;
    Ref<GridFootprint> placementGridFootprint;
    Ref<scene::Tween> placementGuiTween;
    Ref<ColorFilter> placementGuiImageFilter;
    Ref<scene::Tween> placementGuiImageFilterTween;
    Ref<scene::Tween> placementGuiImageTransformTween;
    static inline Point s_PlacementScreenPos;

    // Islands
    bool isOnValidIsland(int col, int row) const;
    Ref<Tile> lastFloorUnder(const IsoVec& pos) const;
    std::optional<Tiles> m_ValidBuildingPlacementIslands;

    // Collision
    std::array<std::unordered_map<std::string, Objects>, MAX_REGIONS> collGrids;
};

}  // namespace driftkin
