/*
 * Keeps the objects of a level filed in several places at once: by luid, by region, by layer, in
 * quad trees and in sort grids, with their models attached to matching scene layers. Adding and
 * removing have to update all of these together, which is why moves between layers or regions take
 * an object out before filing it again. `start` builds the layers and grids that the other methods
 * use, so it must run first. Input is connected later, once the playfield reaches the stage.
 */
#include "engine/playfield/Playfield.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/GameObjStateVO.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/Loot.h"
#include "engine/objects/Moby.h"
#include "engine/objects/MonsterGameDataVO.h"
#include "engine/objects/MoonGameDataVO.h"
#include "engine/objects/PathGameDataVO.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/LevelDozads.h"
#include "engine/playfield/QuadTree.h"
#include "engine/playfield/SortGridVO.h"
#include "engine/playfield/XmlElement.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "game/screen/Game.h"
#include "managers/sound/SoundManager.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

// Shared by all playfields; once `setScaleInit` has set it, nothing here clears it.
bool s_IsInitialScaleInited = false;

constexpr char kAliasPrefix[] = "com.vivevurizarav.engine.vo.";
constexpr char kGameDataElement[] = "game_data";
constexpr char kInputHandlerName[] = "Playfield.inputHandler";
constexpr char kTilePlacedSound[] = "building_placed";
constexpr double kZoomTweenSeconds = 0.4;
constexpr double kPanTweenSeconds = 0.5;

// Compares addresses, not contents, so two equal tiles count as different objects.
template <class T>
bool containsObject(const std::vector<Ref<T>>& list, const Object& obj) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& entry) { return entry.get() == &obj; });
}

// Removes every entry for the object, so one call is enough even if it was listed twice.
template <class T>
void eraseObject(std::vector<Ref<T>>& list, const Object& obj) {
    std::erase_if(list, [&](const Ref<T>& entry) { return entry.get() == &obj; });
}

Ref<scene::Container> makeLayer(const char* name) {
    Ref<scene::Container> layer = make<scene::Container>();
    layer->setName(name);
    return layer;
}

// Checked before a layer is cast to an unsigned index, where -1 would become a huge number.
bool validLayer(int layer) {
    return layer >= 0 && layer < Playfield::TOTAL_LAYERS;
}

// The same guard for the arrays that hold one entry per region.
bool validRegion(int region) {
    return region >= 0 && region < Playfield::MAX_REGIONS;
}

}  // namespace

Playfield::Playfield(const PlayfieldOptions& options) : m_Options(options) {}

Playfield::~Playfield() = default;

void Playfield::start() {
    scene::Container::start();
    setTouchable(false);
    m_PlayfieldLoadStatsVO = make<PlayfieldLoadStatsVO>();
    // The list holds weak references, so it does not keep a playfield alive; `getInstance` drops
    // the dead ones.
    allInstances.push_back(this);
    levelEditor = m_Options.levelEditor;
    addEventListener(Event::ADDED_TO_STAGE, this, &Playfield::onAddedToStage);

    // The scale in `Iso` is static, so starting a playfield changes the projection for every user
    // of it.
    Iso::setScale(kStartZoom * Globals::s_PlayfieldScale);
    m_ZoomTween = make<scene::Tween>(this, kZoomTweenSeconds, scene::Transition::kEaseIn);
    m_PanTween = make<scene::Tween>(this, kPanTweenSeconds, scene::Transition::kEaseIn);

    background = makeLayer("background");
    foreground = makeLayer("foreground");
    dragClip = makeLayer("dragClip");
    lootLayer = makeLayer("lootLayer");
    hudLayer = makeLayer("hudLayer");
    overlayLayer = makeLayer("overlayLayer");
    // The order of this list is the child order, from the background to the overlays.
    for (const Ref<scene::Container>& layer : {background, foreground, dragClip, lootLayer, hudLayer, overlayLayer}) {
        addChild(layer);
    }

    layerVisibility = {true, true, true};
    // The position in this list is the layer number of a tile: 0 for the background, 1 for the
    // foreground and 2 for the drag clip. `addTile` and `removeTile` index it that way.
    layerClips = {background, foreground, dragClip};
    for (auto& layerGrids : sortGrids) {
        // Every slot gets a grid of its own, not one shared object.
        for (Ref<SortGridVO>& grid : layerGrids) grid = make<SortGridVO>();
    }
    // Region 0 is in use before any level is loaded.
    addRegion(0);
    s_TilePlacedSoundId = SoundManager::getSoundId(kTilePlacedSound);
    m_OnPlayfieldLoadedTriggered = false;
}

void Playfield::onAddedToStage() {
    // The listener removes itself, so that leaving and re-entering the stage does not register the
    // input handler twice.
    removeEventListener(Event::ADDED_TO_STAGE, this, &Playfield::onAddedToStage);
    InputManager::registerHandler(this, &Playfield::inputHandler, kInputHandlerName);
}

// Returns the newest playfield that is still alive, or null when there is none. With a living A
// followed by a dead B, B is popped and A returned; dead entries before a living one stay until
// they reach the end.
Ref<Playfield> Playfield::getInstance() {
    while (!allInstances.empty()) {
        if (Ref<Playfield> newest = allInstances.back().lock()) return newest;
        // A playfield that is gone can no longer be handed out.
        allInstances.pop_back();
    }
    return nullptr;
}

// The game data classes are registered beside the records because a record declares its `gameData`
// as a plain `Object`, which does not tell the class it holds.
void Playfield::registerClassAliases() {
    registerClassAlias<PlayfieldDozadVO>(std::string(kAliasPrefix) + "PlayfieldDozadVO");
    registerClassAlias<AssetDozadVO>(std::string(kAliasPrefix) + "AssetDozadVO");
    registerClassAlias<TileDozadVO>(std::string(kAliasPrefix) + "TileDozadVO");
    registerClassAlias<GameObjDozadVO>(std::string(kAliasPrefix) + "GameObjDozadVO");
    registerClassAlias<MonsterGameDataVO>(std::string(kAliasPrefix) + "MonsterGameDataVO");
    registerClassAlias<MoonGameDataVO>(std::string(kAliasPrefix) + "MoonGameDataVO");
    registerClassAlias<PathGameDataVO>(std::string(kAliasPrefix) + "PathGameDataVO");
    registerClassAlias<RectGameDataVO>(std::string(kAliasPrefix) + "RectGameDataVO");
    registerClassAlias<TileGameDataVO>(std::string(kAliasPrefix) + "TileGameDataVO");
}

// Passes each child element on as a name and a text, and leaves their meaning to the object. A
// missing object or element changes nothing.
void Playfield::parseGameData(const XmlElement& node, const Ref<GameObj>& obj) {
    if (!obj) return;
    const XmlElement* gameData = node.child(kGameDataElement);
    if (!gameData) return;
    for (const XmlElement& field : gameData->children) obj->setGameDataField(field.name, field.text);
}

// Sets the plain playfield scale, without the start zoom that `start` multiplies in.
void Playfield::setScaleInit() {
    Iso::setScale(Globals::s_PlayfieldScale);
    s_IsInitialScaleInited = true;
}

bool Playfield::initialScaleInited() {
    return s_IsInitialScaleInited;
}

// Lookups by id and region

Ref<Tile> Playfield::getTileByLuid(int luid) const {
    // Uses `find` because indexing the map would insert an empty entry for an unknown luid.
    const auto it = tilesByLuid.find(luid);
    return it == tilesByLuid.end() ? nullptr : it->second;
}

Ref<GameObj> Playfield::getObjectByLuid(int luid) const {
    const auto it = objectsByLuid.find(luid);
    return it == objectsByLuid.end() ? nullptr : it->second;
}

// Looks in the map first and falls back to a scan of all regions, which can find an object that
// got its luid after it was added. Gives null when neither knows the luid.
Ref<GameObj> Playfield::getObjByLUID(int luid) const {
    if (Ref<GameObj> registered = getObjectByLuid(luid)) return registered;
    for (const Ref<GameObj>& obj : getAllObjects({.allRegions = true})) {
        if (obj->luid() == luid) return obj;
    }
    return nullptr;
}

// A tile counts as active only if the map holds this very object; another tile registered under
// the same luid makes the answer false.
bool Playfield::isActiveTile(const Tile& tile) const {
    if (tile.luid() == 0) return false;
    const Ref<Tile> registered = getTileByLuid(tile.luid());
    return registered.get() == &tile;
}

const Playfield::Tiles& Playfield::getRegionTiles(int region) const {
    // The result is a reference, so an invalid region needs an empty list that outlives the call.
    static const Tiles kNone;
    return validRegion(region) ? regionTiles[static_cast<std::size_t>(region)] : kNone;
}

void Playfield::addRegion(int region) {
    regionsInUse[region] = true;
}

bool Playfield::regionExists(int region) const {
    return regionsInUse.contains(region);
}

std::vector<int> Playfield::getRegions() const {
    std::vector<int> regions;
    for (const auto& [region, inUse] : regionsInUse) {
        if (inUse) regions.push_back(region);
    }
    return regions;
}

int Playfield::lastRegion() const {
    const std::vector<int> regions = getRegions();
    // The last entry in the order of the map, or 0 when no region is in use.
    return regions.empty() ? 0 : regions.back();
}

// Adding objects

void Playfield::addTile(Tile& tile, int layer) {
    const int region = tile.region();
    // Checked before anything is filed, so a refused tile is in none of the lists.
    if (!validLayer(layer) || !validRegion(region)) return;
    // A luid of 0 means none was given, and such tiles would overwrite each other in the maps. A
    // luid that is already taken now points to the new tile.
    if (tile.luid() > 0) {
        tilesByLuid[tile.luid()] = &tile;
        objectsByLuid[tile.luid()] = &tile;
    }
    if (!containsObject(regionTiles[static_cast<std::size_t>(region)], tile)) {
        regionTiles[static_cast<std::size_t>(region)].push_back(&tile);
    }
    if (tile.m_Model) layerClips[static_cast<std::size_t>(layer)]->addChild(tile.m_Model);
    // Unlike the region list, this one is not checked for duplicates; `moveTileLayer` takes the
    // tile out first.
    layerTiles[static_cast<std::size_t>(layer)].push_back(&tile);

    // The offset is refreshed before the quad tree takes the tile, as in `setTileRegion`.
    tile.updateOffset();
    if (const Ref<QuadTree>& tree = quadTrees[static_cast<std::size_t>(region)]) tree->addTile(tile);
    tile.layer = layer;

    clearTileCache(region, tile);
    tile.onMove();
    updateTileGrids(tile, layer);
    // Runs last, when the tile is already in the maps, lists and grids.
    tile.onAddToPlayfield();
}

Ref<Tile> Playfield::loadPlayfieldTile(TileTag& tag, const IsoVec& pos, int rot, int layer, bool allowOverlap,
                                       const LoadTileOptions& options) {
    if (!allowOverlap) {
        // A floor or wall replaces only tiles of its own type, so a new left wall leaves the right
        // wall and the floor in place. Anything else clears the tiles that are neither floor nor
        // wall.
        if (tag.isFloorOrWall()) {
            removeTiles(pos, tag.itemType, layer);
        } else {
            removeTiles(pos, TileTag::ITEM_TYPE_NON_FLOOR_AND_WALL, layer);
        }
    }
    Ref<Tile> tile = make<Tile>();
    // A luid of -1 asks for a fresh one; a caller that restores a tile passes the old one.
    tile->setLuid(options.newLuid == -1 ? GameObj::getNewLevelUID() : options.newLuid);
    tile->setTag(&tag);
    if (!options.noLoad) tile->load();
    // Column and row snap to whole cells while the height stays exact: (2.6, 3.2, 0.5) is placed
    // at (3, 3, 0.5).
    tile->renderAt(roundHalfUp(pos.x), roundHalfUp(pos.y), pos.z, rot);
    // Has to be set before `addTile`, which files the tile under the region it finds there.
    tile->setRegion(options.region.value_or(curRegion));
    tile->name.clear();
    // The type is used as an index below, so it is checked first. An adjustment of 0 leaves the
    // tile's own value alone.
    if (tag.itemType >= 0 && tag.itemType < TileTag::TOTAL_ITEM_TYPES) {
        const int adjust = depthValsByItemType[static_cast<std::size_t>(tag.itemType)];
        if (adjust != 0) tile->depthAdj = adjust;
    }
    addTile(*tile, layer);
    return tile;
}

// Fills the rectangle spanned by corners 0, 1 and 3, edges included; corner 2 is not read. Corners
// (2,5), (4,5), (4,6) and (2,6) give columns 2 to 4 and rows 5 to 6, so 6 tiles. The three corners
// are rounded in the caller's own list.
void Playfield::loadTilesByRect(std::vector<IsoVec>& points, TileTag& tag, int layer) {
    if (points.size() < 4) return;
    for (const std::size_t corner : {0U, 1U, 3U}) points[corner].round();
    // Minimum and maximum let the rectangle be drawn in either direction.
    const int colStart = toInt(std::min(points[0].x, points[1].x));
    const int colEnd = toInt(std::max(points[0].x, points[1].x));
    const int rowStart = toInt(std::min(points[0].y, points[3].y));
    const int rowEnd = toInt(std::max(points[0].y, points[3].y));
    for (int col = colStart; col <= colEnd; ++col) {
        for (int row = rowStart; row <= rowEnd; ++row) {
            loadPlayfieldTile(tag, {static_cast<double>(col), static_cast<double>(row), 0}, 0, layer);
        }
    }
}

void Playfield::addGameplayObject(GameObj& obj, int region) {
    if (obj.luid() > 0) objectsByLuid[obj.luid()] = &obj;
    // The hook runs before the region is set and before the object is listed, whereas a tile gets
    // it at the end.
    obj.onAddToPlayfield();
    obj.setRegion(region == -1 ? curRegion : region);
    if (!containsObject(gameplayObjects, obj)) gameplayObjects.push_back(&obj);
    // A model is attached only for the current region. Objects of an editor class type are hidden
    // instead, yet remain in the list.
    if (obj.region() == curRegion) {
        if (obj.isEditorClassType()) {
            obj.setVisible(false);
        } else {
            if (obj.m_Model) foreground->addChild(obj.m_Model);
            obj.qvRender(Iso::getScale());
        }
    }
    // An object that is back on the playfield no longer counts as a removed one.
    eraseObject(removedGameplayObjects, obj);
}

void Playfield::addObject(const Ref<GameObj>& obj) {
    if (!obj) return;
    // A tile is a gameplay object too, so this test has to come first.
    if (const Ref<Tile> tile = refCast<Tile>(obj)) {
        addTile(*tile);
    } else {
        addGameplayObject(*obj);
    }
    // Adding a `Moby` skips the refresh that every other object causes.
    if (!refCast<Moby>(obj)) refresh();
}

void Playfield::addLoot(const Ref<Loot>& loot) {
    if (!loot) return;
    loots.push_back(loot);
    loot->setRegion(curRegion);
    // A pickup brings in the zoom itself.
    loot->qvRender();
    if (loot->m_Model) {
        const double scale = loot->tag ? loot->tag->scale : 1;
        loot->m_Model->setScaleX(scale);
        loot->m_Model->setScaleY(scale);
        lootLayer->addChild(loot->m_Model);
    }
    // Listeners get the id of the definition, or -1 for loot without one.
    dispatchEvent(CustomEvent(EVENT_ADDED_LOOT, loot->tag ? loot->tag->id : -1));
}

// Moving objects

void Playfield::moveTile(Tile& tile, IsoVec newPos, int layer, const MoveTileOptions& options) {
    // Taken out while the tile still has the position under which the grids took it in.
    removeTileFromGrids(tile, layer);
    tile.renderAt(newPos.x, newPos.y, newPos.z);
    tile.updateOffset();
    updateTilePosition(tile, layer);
    // Sorting is optional, so a caller that moves many tiles can sort once at the end.
    if (options.sort) smartSort(layer, {.rebuildSortGrid = true});
}

void Playfield::moveTileLayer(Tile& tile, int layer) {
    // The layer number alone is not enough: a tile that was never added may already carry it, and
    // still has to be filed.
    if (tile.layer == layer && containsObject(layerTiles[static_cast<std::size_t>(tile.layer)], tile)) return;
    // Removed as undoable, so that the tile is not cleaned up before it is added again. The caller
    // must hold a reference of its own, because the maps and lists drop theirs in between.
    removeTile(tile, true);
    addTile(tile, layer);
}

void Playfield::setTileRegion(Tile& tile, int region) {
    if (!validRegion(region)) return;
    const int oldRegion = tile.region();
    // A tile without a valid region was filed under none, so there is nothing to take out.
    if (validRegion(oldRegion)) {
        if (const Ref<QuadTree>& tree = quadTrees[static_cast<std::size_t>(oldRegion)]) tree->removeTile(tile);
        eraseObject(regionTiles[static_cast<std::size_t>(oldRegion)], tile);
    }
    tile.setRegion(region);
    updateTileGrids(tile, LAYER_FOREGROUND);
    // Needs no check for duplicates, even when the region stays the same, because the old entry
    // was erased above.
    regionTiles[static_cast<std::size_t>(region)].push_back(&tile);
    tile.updateOffset();
    if (const Ref<QuadTree>& tree = quadTrees[static_cast<std::size_t>(region)]) tree->addTile(tile);
}

void Playfield::setObjectVisibilityByRegion(GameObj& obj) {
    if (obj.m_Model) obj.m_Model->setVisible(obj.region() == curRegion);
}

bool Playfield::checkGameplayObjectVisibility(const GameObj& obj) const {
    return !obj.isEditorClassType();
}

// Removing objects

void Playfield::removeTile(Tile& tile, bool undoable) {
    // Erasing the entries below may drop the last other reference, so this one keeps the tile
    // alive until the method ends.
    const Ref<Tile> keep = &tile;
    if (tile.luid() > 0) {
        // Another tile may have taken over the luid since, and its entry must stay.
        if (getTileByLuid(tile.luid()).get() == &tile) tilesByLuid.erase(tile.luid());
        if (getObjectByLuid(tile.luid()).get() == &tile) objectsByLuid.erase(tile.luid());
    }
    const int region = tile.region();
    if (validRegion(region)) {
        if (const Ref<QuadTree>& tree = quadTrees[static_cast<std::size_t>(region)]) tree->removeTile(tile);
        eraseObject(regionTiles[static_cast<std::size_t>(region)], tile);
        clearTileCache(region, tile);
    }
    // Searches every layer instead of relying on the tile's own layer number.
    for (int layer = 0; layer < TOTAL_LAYERS; ++layer) {
        Tiles& list = layerTiles[static_cast<std::size_t>(layer)];
        if (!containsObject(list, tile)) continue;
        eraseObject(list, tile);
        removeTileFromGrids(tile, layer);
        const Ref<scene::Container>& sprite = layerClips[static_cast<std::size_t>(layer)];
        // The model may hang under another parent by now, and is then left there.
        if (tile.m_Model && tile.m_Model->parent().get() == sprite.get()) sprite->removeChild(tile.m_Model);
        // An undoable removal keeps the tile intact so that it can be added again.
        if (!undoable) tile.cleanup();
    }
    eraseObject(actionTiles, tile);
}

void Playfield::removeTiles(IsoVec pos, int itemType, int /*layer*/, bool undoable) {
    // The search covers the background and the foreground, whatever layer is named.
    for (const Ref<Tile>& tile : getTilesAt(pos, itemType)) removeTile(*tile, undoable);
}

// Each wall type needs a call of its own, since a search names a single type.
void Playfield::removeWallTile(IsoVec pos) {
    removeTiles(pos, TileTag::ITEM_TYPE_LWALL);
    removeTiles(pos, TileTag::ITEM_TYPE_RWALL);
}

void Playfield::removeGameplayObject(GameObj& obj, bool undoable, bool remember) {
    const Ref<GameObj> keep = &obj;
    if (obj.luid() > 0 && getObjectByLuid(obj.luid()).get() == &obj) objectsByLuid.erase(obj.luid());
    hideGameplayObject(obj);
    eraseObject(gameplayObjects, obj);
    // Remembering applies only to undoable removals; an object that is cleaned up is not added to
    // the removed ones.
    if (!undoable) {
        obj.cleanup();
    } else if (remember && !containsObject(removedGameplayObjects, obj)) {
        removedGameplayObjects.push_back(&obj);
    }
}

void Playfield::removeObject(const Ref<GameObj>& obj, bool undoable, bool remember) {
    if (!obj) return;
    if (const Ref<Tile> tile = refCast<Tile>(obj)) {
        removeTile(*tile, undoable);
    } else if (const Ref<Loot> loot = refCast<Loot>(obj)) {
        // Loot is cleaned up whether or not the removal is undoable.
        loot->cleanup();
        eraseObject(loots, *loot);
    } else {
        removeGameplayObject(*obj, undoable, remember);
    }
    // These two steps are shared by all kinds of object. Calling `removeTile` or
    // `removeGameplayObject` directly skips them.
    removeObjFromCollGrid(*obj);
    obj->onRemoveFromPlayfield();
}

// Detaches the model only; the object stays in the lists, and `showGameplayObject` can attach it
// again.
void Playfield::hideGameplayObject(GameObj& obj) {
    obj.wasOnScreen = false;
    if (obj.m_Model) obj.m_Model->removeFromParent();
}

void Playfield::showGameplayObject(GameObj& obj) {
    if (!obj.isEditorClassType() && obj.m_Model) foreground->addChild(obj.m_Model);
}

// Layers above the world

void Playfield::addHud(scene::DisplayObject& hud) {
    hudLayer->addChild(&hud);
}

void Playfield::removeHud(scene::DisplayObject& hud, bool dispose) {
    // A display object that hangs elsewhere is neither detached nor disposed.
    if (hud.parent().get() == hudLayer.get()) hudLayer->removeChild(&hud, dispose);
}

void Playfield::addOverlay(scene::DisplayObject& overlay, double x, double y) {
    // Removing it first means that an overlay added twice has one entry and takes the new
    // position.
    removeOverlay(overlay);
    overlayLayer->addChild(&overlay);
    overlay.setPosition(x, y);
    overlays.push_back(&overlay);
}

void Playfield::removeOverlay(scene::DisplayObject& overlay) {
    if (overlay.parent().get() == overlayLayer.get()) overlayLayer->removeChild(&overlay);
    // The entry goes even when the overlay has already left the layer by another way.
    eraseObject(overlays, overlay);
}

void Playfield::setLayerVisibility(int layer, bool visible) {
    if (!validLayer(layer)) return;
    // The flag is stored before the render, so that the render already sees the new state.
    layerVisibility[static_cast<std::size_t>(layer)] = visible;
    qvRender();
}

}  // namespace driftkin
