/*
 * Turns a fetched level file into the tiles and objects of a Playfield, then carries the loading
 * of a region's art through to the events that announce it. Loading clears the last level and
 * requests the file; when the bytes arrive they are decoded, checked as a whole, and built into
 * tiles first and gameplay objects second. Art is tracked apart from this by a count of pending
 * tile loads, which raises a trigger flag when it falls to zero. Each call of
 * handleTriggeredEvents that finds the flag raised runs one of two finishing stages, and the first
 * stage has to run before the second. Timings and load counts collect in one shared stats record
 * along the way and are logged at the end of a level load.
 */
#include "engine/events/CustomEvent.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/Monster.h"
#include "engine/objects/PathNode.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/BuildingArtBoxes.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/LevelDozads.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/player/PlayerEvents.h"
#include "game/screen/Game.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/TovinAssetManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/HomeworldManager.h"
#include "platform/codec/Amf3.h"
#include "platform/core/Clock.h"
#include "platform/core/Unicode.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

namespace driftkin {

namespace {

// The distance and height limits are inclusive: a record at column 1000 or height 50 is kept, one
// at column 1001 or height 50.5 is left out.
constexpr double kMaxCellDistance = 1000;
constexpr double kMaxHeight = 50;
constexpr int kMaxOwnScale = 10;
constexpr char kLevelExtension[] = ".xml";
constexpr char kPackedExtension[] = ".sno";
constexpr char kInstanceNameMark[] = "instance";
constexpr char kNullGroupMark[] = "null";
constexpr char kCommTower[] = "comm tower";
constexpr char kSpaceShip[] = "space ship";
constexpr int kMillisPerSecond = 1000;

bool onHomeworld() {
    const Ref<Game> game = Game::getInstance();
    return game && game->onHomeWorld();
}

/// The path that is fetched for a level's file name: packed, and in lower case.
std::string packedLevelPath(const std::string& filename) {
    // Only the first ".xml" is replaced, and the search runs before the lower-casing, so
    // "Maps/Zone.xml" becomes "maps/zone.sno". A name without that extension is only lower-cased.
    std::string path = filename;
    if (const std::size_t at = path.find(kLevelExtension); at != std::string::npos) {
        path.replace(at, std::string(kLevelExtension).size(), kPackedExtension);
    }
    return unicode::toLower(path);
}

// The sign is ignored, so the limits hold on both sides of the centre. One value beyond its limit
// is enough to rule the position out.
bool cellOutOfRange(double row, double col, double z) {
    return std::abs(row) > kMaxCellDistance || std::abs(col) > kMaxCellDistance || std::abs(z) > kMaxHeight;
}

// Guards the use of a region as an index into regionTiles, so it has to pass before a record's
// region is cast to std::size_t; a negative number would turn into a huge index.
bool validRegion(int region) {
    return region >= 0 && region < Playfield::MAX_REGIONS;
}

// Declared ahead of its definition because requireKeyedCells below already calls it.
bool validLayer(int layer);

/// A level that places something where the grids' cell keys repeat: the grids would take one cell for another.
struct CellOutsideKeys : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Looks at column and row only; the height plays no part. A cell lying exactly kMaxExtent from the
// centre still counts as having its own key.
bool hasOwnKey(const IsoVec& cell) {
    return std::abs(cell.col()) <= IsoVec::kMaxExtent && std::abs(cell.row()) <= IsoVec::kMaxExtent;
}

std::string cellText(const IsoVec& cell) {
    return fmt::format("({}, {})", cell.col(), cell.row());
}

/// Refuses the level when any tile or object that it would place covers a cell whose key another cell shares.
void requireKeyedCells(const PlayfieldDozadVO& level) {
    // Throws at the first offending cell, so the message names one tile or object even when
    // several lie outside. The text ends up in the load failure that receiveLevelCallback reports.
    const auto refuse = [](const std::string& what, int luid, const IsoVec& cell) {
        throw CellOutsideKeys(
            fmt::format("{} {} covers cell {}, beyond the {} cells from the centre that the grids "
                        "tell apart",
                        what, luid, cellText(cell), IsoVec::kMaxExtent));
    };
    for (const Ref<TileDozadVO>& record : level.m_TileDozads) {
        // These tests match the ones parseTileDozads uses to skip records, so a record that would
        // never be placed cannot cause the whole level to be refused.
        if (!record || record->type >= TileTag::TOTAL_ITEM_TYPES) continue;
        if (cellOutOfRange(record->row, record->col, record->z)) continue;
        const Ref<TileTag> tag = TileTag::getTagByTypeAndID(TileTag::ITEM_TYPE_ANY, record->id);
        if (!tag || !validRegion(record->region) || !validLayer(record->layer)) continue;
        // A throwaway tile is set up with the record's tag, place, rotation and scale, because the
        // cells it covers follow from the tile and not from its position alone. It is never added
        // to the playfield.
        const auto tile = make<Tile>();
        tile->setTag(tag.get());
        tile->pos = {static_cast<double>(record->col), static_cast<double>(record->row), record->z};
        tile->GameObj::setRot(record->rot);
        // Capped in the same way as in placeLevelTile, so that the cells tested are those of the
        // tile at the size it will have there.
        tile->_scale = std::min(record->scale, static_cast<double>(kMaxOwnScale));
        // The footprint is asked for with both sets of options, and a cell out of reach in either
        // one refuses the level.
        for (const PosGridOptions& options :
             {PosGridOptions{}, PosGridOptions{.zeroZ = true, .applyDepthAdjust = true}})
            for (const IsoVec& cell : tile->getPosGrid(options))
                if (!hasOwnKey(cell)) refuse("tile", record->luid, cell);
    }
    for (const Ref<GameObjDozadVO>& record : level.m_GameObjDozads) {
        if (!record || !validRegion(record->region) || cellOutOfRange(record->row, record->col, record->z)) continue;
        // An object is tested by its single position cell, unlike a tile, which is tested by each
        // cell of its footprint. The height can be zero here because hasOwnKey does not read it.
        const IsoVec cell{static_cast<double>(record->col), static_cast<double>(record->row), 0};
        if (!hasOwnKey(cell)) refuse("object", record->luid, cell);
    }
}

bool validLayer(int layer) {
    return layer >= 0 && layer < Playfield::TOTAL_LAYERS;
}

/// The memory that the process holds, in bytes; 0 where the system does not tell.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    // The first two numbers in statm are the total and the resident size, both counted in pages.
    // The first is read only to get past it, and the second is multiplied by the page size to give
    // bytes.
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Divides as a double so that fractions survive: 1500 milliseconds are passed on as 1.5, not 1.
std::string seconds(std::int64_t millis) {
    return numberToText(static_cast<double>(millis) / kMillisPerSecond) + "s";
}

}  // namespace

// Starting a load

void Playfield::loadLevel(const std::string& filename) {
    unloadTiles();
    terminatePendingSelection();
    unloadLayers();
    hudLayer->removeChildren();
    for (auto& cache : tileCacheArray) cache.clear();
    tilesByLuid.clear();
    objectsByLuid.clear();
    GameObj::initLevelUIDs();
    unloadGameplay();
    // A region left behind in the last level must not be ended in this one once its art has arrived.
    prevRegion = -1;

    // These flags are reset before the request goes out, so that a caller polling them cannot take
    // the last level's state for this one's. m_LevelLoading stays set until the second finishing
    // stage, which uses it to tell a new level from a mere change of region.
    savedDataReady = false;
    savedDataParsed = false;
    m_LevelLoading = true;
    m_LevelLoadFailed = false;

    PlayfieldLoadStatsVO& stats = *m_PlayfieldLoadStatsVO;
    stats.start();
    stats.m_Filename = filename;
    // The two load counters hold the running totals at the start for now; reportLoadProfiling
    // later subtracts them from the totals at the end. With 120 at the start and 150 at the end,
    // the report shows 30.
    stats.m_LooseLoads = AssetManager::getNumTotalReadAssets();
    stats.m_TotalLoads = TovinAssetManager::getNumTotalLoads() + ClipAssetManager::getNumTotalLoads();
    // Holds the start time until the file arrives, when receiveLevelCallback replaces it with the
    // time elapsed.
    stats.m_FinishSnoLoadingDelta = stats.m_StartTime;

    LoadArgumentsVO request;
    request.m_OnComplete = completion(this, &Playfield::receiveLevelCallback);
    // The captured Ref keeps the playfield alive for as long as the handler exists. An error that
    // will be retried is passed over, so the load is marked as failed only once no further attempt
    // follows.
    request.m_OnError = [self = Ref<Playfield>(this)](const LoadError& error) {
        if (!error.willRetry) self->onLevelLoadFailed("could not fetch " + error.path + ": " + error.text);
    };
    m_CancelKey = SnoAssetManager::load(packedLevelPath(filename), std::move(request));
    // A key of 0 means that no request was started, so no callback can be relied on to report the
    // failure and it is reported here.
    if (m_CancelKey == 0) onLevelLoadFailed("no level file is named in '" + filename + "'");
}

void Playfield::onLevelLoadFailed(const std::string& reason) {
    // The game screen would otherwise wait for the level for ever; it asks `levelLoadFailed` instead.
    m_CancelKey = 0;
    m_LevelLoadFailed = true;
    Debug::error("Playfield.loadLevel: " + reason);
}

bool Playfield::levelLoadFailed() const {
    return m_LevelLoadFailed;
}

// Turns true only after tiles and objects have both been built. It stays false when decoding or
// building throws.
bool Playfield::xmlDataReady() const {
    return savedDataReady;
}

// Turns true as soon as the tiles are done, before the gameplay objects are created, and therefore
// earlier than xmlDataReady.
bool Playfield::xmlDataParsed() const {
    return savedDataParsed;
}

// Building the level

void Playfield::receiveLevelCallback(const Bytes& bytes) {
    Debug::log("Playfield.receiveLevelCallback: done");
    m_CancelKey = 0;
    PlayfieldLoadStatsVO& stats = *m_PlayfieldLoadStatsVO;
    stats.m_FinishSnoLoadingDelta = Clock::millis() - stats.m_FinishSnoLoadingDelta;
    // CellOutsideKeys derives from std::runtime_error, so its handler must come before the one for
    // std::exception; the other way round, a refused level would be reported as one that does not
    // decode.
    try {
        parseLevelByteArray(bytes);
    } catch (const CellOutsideKeys& error) {
        onLevelLoadFailed("the level file " + stats.m_Filename + " cannot be used: " + error.what());
        return;
    } catch (const std::exception& error) {
        onLevelLoadFailed(std::string("the level file does not decode: ") + error.what());
        return;
    }
    savedDataReady = true;
}

void Playfield::parseLevelByteArray(const Bytes& bytes) {
    const std::int64_t started = Clock::millis();
    const Ref<PlayfieldDozadVO> level = amf3::decode(bytes).object<PlayfieldDozadVO>();
    if (!level) throw DecodeError("the level file holds no level record");
    PlayfieldLoadStatsVO& stats = *m_PlayfieldLoadStatsVO;
    stats.m_DeserializeDelta = Clock::millis() - started;
    // Must come before the parsing below: it throws before any tile or object of the new level has
    // been placed, so a refused level leaves no half-built content behind.
    requireKeyedCells(*level);
    // Handed over before any object is made, because finishGameplayObjects asks GameObj for new
    // luids for objects that come without one.
    GameObj::setHighestLevelUID(level->m_HighestLuid);
    parseTileDozads(*level);
    parseGameObjectDozad(*level);
    // Measured from the same start as the decoding time, so this figure includes
    // m_DeserializeDelta as well as the tile and object times.
    stats.m_ParseLevelDelta = Clock::millis() - started;
}

// Works in two passes: all records are first built into tiles, then the tiles that belong to the
// level are placed. Tiles that belong to the player are not placed here; their luids are collected
// and given to the player after the second pass.
void Playfield::parseTileDozads(const PlayfieldDozadVO& level) {
    const std::int64_t started = Clock::millis();
    const bool homeworld = onHomeworld();
    const Ref<Player> player = homeworld ? Player::getInstance() : nullptr;
    std::vector<int> playerTileLuids;
    Tiles levelTiles;

    for (const Ref<TileDozadVO>& record : level.m_TileDozads) {
        if (!record) continue;
        const Ref<TileTag> tag = TileTag::getTagByTypeAndID(TileTag::ITEM_TYPE_ANY, record->id);
        record->postReadObject(tag);
        if (record->type >= TileTag::TOTAL_ITEM_TYPES) continue;
        if (cellOutOfRange(record->row, record->col, record->z)) {
            Debug::log("Tile out of range at: " + std::to_string(record->row) + "," + std::to_string(record->col) +
                       "," + numberToText(record->z));
            continue;
        }
        if (!tag) continue;
        // The lists hold only regions 0 to 19 and layers 0 to 2; a damaged record is left out.
        if (!validRegion(record->region) || !validLayer(record->layer)) continue;

        bool playerOwned = false;
        // The homeworld argument is true only when a player exists as well, which is what lets
        // buildTileFromDozad use the player instance without a null check. A null result means
        // that the record yields no tile and is skipped.
        const Ref<Tile> tile = buildTileFromDozad(*record, *tag, homeworld && player, playerOwned, playerTileLuids);
        if (!tile) continue;
        if (homeworld && player) {
            const Ref<TileGameDataVO> data = tile->tileGameData();
            // A tile tied to a store item is locked until the player has that expansion. A
            // storeItemId of 0 means that no item is needed, so such a tile is never locked here.
            if (data && data->storeItemId != 0 && !player->hasHomeworldExpansion(data->storeItemId)) {
                tile->setPlayfieldMode(Tile::kPlayfieldModeLocked);
            }
        }
        if (!playerOwned) levelTiles.push_back(tile);
    }

    for (const Ref<Tile>& tile : levelTiles) placeLevelTile(*tile);
    m_PlayfieldLoadStatsVO->m_ParseTileDelta = Clock::millis() - started;
    if (player) player->setBuildTableTileLuids(playerTileLuids);
    savedDataParsed = true;
}

// Returns either a fresh level tile or, on the homeworld, the player's own tile for the record's
// luid. It sets playerOwned in both cases and appends to playerTileLuids only for the player's
// tiles.
Ref<Tile> Playfield::buildTileFromDozad(TileDozadVO& record, TileTag& tag, bool onHomeworld, bool& playerOwned,
                                        std::vector<int>& playerTileLuids) {
    const IsoVec position{static_cast<double>(record.col), static_cast<double>(record.row), record.z};
    const Ref<TileGameDataVO> recordData = refCast<TileGameDataVO>(record.gameData);
    // A movable tile goes with the player unless its game data says otherwise: with no data it
    // does, with homeworldMove equal to "true" it does, and with any other text it does not.
    const bool movesWithPlayer = tag.isMovable() && (!recordData || recordData->homeworldMove == "true");
    playerOwned = onHomeworld && (tag.getForceBuildTable() || movesWithPlayer);

    Ref<Tile> tile;
    if (playerOwned) {
        const Ref<Player> player = Player::getInstance();
        // Recorded before the ignore test, so the player's list also names the luids of tiles that
        // are then left out.
        playerTileLuids.push_back(record.luid);
        if (player->shouldIgnoreTileFromLevelDef(record.luid)) return nullptr;
        tile = player->getTileFromBuildTable(record.luid);
        // A tile that moves with the player keeps the place it has in the build table, since the
        // player may have moved it. One that is there only because its tag forces it is put back
        // at the level's position.
        if (tile && !movesWithPlayer) tile->setPosition(position.x, position.y, position.z);
        if (!tile) tile = player->newBuildTableTile(tag, record.luid, position);
        if (!tile) return nullptr;
    } else {
        tile = make<Tile>();
        tile->setTag(&tag);
        tile->setLuid(record.luid);
        tile->pos = position;
    }

    tile->m_InWorldBuilderData = true;
    tile->setRegion(record.region);
    // The qualified name calls GameObj's own setRot directly, bypassing any override in Tile. For
    // a level tile the rotation is passed again with the position in placeLevelTile.
    tile->GameObj::setRot(record.rot);
    tile->depthPush = toInt(record.depthPushValue());
    tile->_scale = record.scale;
    tile->name = record.name;
    tile->group = record.group;
    tile->loot = record.loot;
    tile->respawn = record.respawn;
    tile->layer = record.layer;
    tile->tintStr = record.tintStr;
    if (record.gameData) tile->gameData = record.gameData;
    return tile;
}

// Enters a level tile into the lookup tables and lists. Its region and layer index those lists
// unchecked, so both must already have passed validRegion and validLayer, as parseTileDozads
// ensures.
void Playfield::placeLevelTile(Tile& tile) {
    // Forces the push to be zero or negative whatever sign the record had: 3 and -3 both become
    // -3.
    tile.depthPush = -std::abs(tile.depthPush);
    // Only the upper end is limited: a scale of 25 becomes 10, while 0.5 stays as it is.
    tile._scale = std::min(tile._scale, static_cast<double>(kMaxOwnScale));
    addRegion(tile.region());
    // Tiles with a luid of 0 or less are still placed but cannot be found by luid. Where two tiles
    // share a luid, the later one takes over the entry in both maps.
    if (tile.luid() > 0) {
        tilesByLuid[tile.luid()] = &tile;
        objectsByLuid[tile.luid()] = &tile;
    }
    tile.setPosition(tile.pos.x, tile.pos.y, tile.pos.z, tile.rot());
    regionTiles[static_cast<std::size_t>(tile.region())].push_back(&tile);
    const Ref<TileTag> tag = tile.tag();
    if (tag && tag->itemType >= 0 && tag->itemType < TileTag::TOTAL_ITEM_TYPES) {
        tile.depthAdj = depthValsByItemType[static_cast<std::size_t>(tag->itemType)];
    }
    layerTiles[static_cast<std::size_t>(tile.layer)].push_back(&tile);
    const Ref<TileGameDataVO> data = tile.tileGameData();
    if (data && !data->action.empty()) {
        actionTiles.push_back(&tile);
        tile.init();
    }
    // The mark may stand anywhere in the text, so "instance42" and "myinstance" are both cleared.
    // The group is treated likewise with its own mark.
    if (tile.name.find(kInstanceNameMark) != std::string::npos) tile.name.clear();
    if (tile.group.find(kNullGroupMark) != std::string::npos) tile.group.clear();
    if (!tile.tintStr.empty()) tile.setTintWithStr(tile.tintStr);
}

void Playfield::parseGameObjectDozad(const PlayfieldDozadVO& level) {
    const std::int64_t started = Clock::millis();
    std::vector<Ref<GameObj>> created;
    for (const Ref<GameObjDozadVO>& record : level.m_GameObjDozads) {
        if (!record) continue;
        record->postReadObject();
        // Like the tiles, a record outside the regions or far off the grid is left out.
        if (!validRegion(record->region) || cellOutOfRange(record->row, record->col, record->z)) continue;
        const IsoVec position{static_cast<double>(record->col), static_cast<double>(record->row), record->z};
        // createGameplayObject puts the object into the current region at first; the record's own
        // region is set just after, before finishGameplayObjects decides on visibility.
        const Ref<GameObj> obj =
            createGameplayObject(record->type, record->id, position, record->rot, {.luid = record->luid});
        if (!obj) continue;
        obj->setRegion(record->region);
        // Name, group and game data overwrite what the new object has only when the record
        // supplies them, whereas loot and respawn are always taken over.
        if (!record->name.empty()) obj->name = record->name;
        if (!record->group.empty()) obj->group = record->group;
        obj->loot = record->loot;
        obj->respawn = record->respawn;
        if (record->gameData) obj->gameData = record->gameData;
        created.push_back(obj);
    }
    finishGameplayObjects(created);
    m_PlayfieldLoadStatsVO->m_ParseGameObjectDelta = Clock::millis() - started;
}

// Runs after the whole batch has been created and given its regions, so the steps here see the
// complete set. Null entries are not expected; the caller leaves them out.
void Playfield::finishGameplayObjects(const std::vector<Ref<GameObj>>& created) {
    for (const Ref<GameObj>& obj : created) {
        setObjectVisibilityByRegion(*obj);
        if (const Ref<PathNode> node = refCast<PathNode>(obj)) node->validatePathData();
        if (obj->luid() == 0) obj->setLuid(GameObj::getNewLevelUID());
        if (refCast<LevelRect>(obj)) addObjToCollGrid(*obj);
    }
    centerOnPlayerPos();
    updateAllMobyTints();
}

Ref<GameObj> Playfield::createGameplayObject(int classType, int id, const IsoVec& pos, int rot,
                                             const CreateObjectOptions& options) {
    Ref<GameObj> obj;
    switch (classType) {
        case GameObj::CLASS_MONSTER:
            // An id without a known species leaves obj null, and so does a class type outside the
            // three cases. The function then returns null without having added anything.
            if (const Ref<MonsterTag> species = MonsterManager::getTagByID(id)) obj = make<Monster>(species);
            break;
        case GameObj::CLASS_RECT: obj = make<LevelRect>(); break;
        case GameObj::CLASS_PATHNODE: obj = make<PathNode>(); break;
        default: break;
    }
    if (!obj) return nullptr;
    obj->pos.copy(pos);
    obj->setRot(rot);
    obj->setRegion(curRegion);
    obj->setLuid(options.luid);
    addGameplayObject(*obj, curRegion);
    return obj;
}

// Art of a region's tiles

void Playfield::loadRegionTiles(int newRegion) {
    background->removeChildren();
    const int region = newRegion == -1 ? curRegion : newRegion;
    if (!validRegion(region)) return;
    // A copy is taken so that the loops below stay valid even if loading a tile changes the
    // region's list.
    const Tiles tiles = regionTiles[static_cast<std::size_t>(region)];
    PlayfieldLoadStatsVO& stats = *m_PlayfieldLoadStatsVO;
    stats.m_NumTiles = static_cast<int>(tiles.size());
    for (const Ref<Tile>& tile : tiles) tile->load();
    stats.m_NumForegroundTiles = 0;
    for (const Ref<Tile>& tile : tiles) stats.m_NumForegroundTiles += tile->layer;
    // A region whose tiles start no art would never be told that its art has arrived.
    if (m_PendingTileLoads == 0) m_OnPlayfieldLoadedTriggered = true;
}

void Playfield::incPendingTileLoads(Tile& /*tile*/) {
    ++m_PendingTileLoads;
}

void Playfield::decPendingTileLoads(Tile& /*tile*/) {
    // A tile never counts itself out twice, but the count must not go below nothing if one did.
    if (m_PendingTileLoads == 0) return;
    // The flag goes up only on the step from 1 to 0. It is a plain boolean, so reaching zero
    // several times before the next handleTriggeredEvents still runs just one stage.
    if (--m_PendingTileLoads == 0) m_OnPlayfieldLoadedTriggered = true;
}

void Playfield::tileLoadComplete(Tile& tile) {
    decPendingTileLoads(tile);
}

// While a change of region is under way the answer is no, even when nothing is pending.
bool Playfield::areTilesLoaded() const {
    return !changingRegions && m_PendingTileLoads == 0;
}

int Playfield::getNumTilesLoading() const {
    return m_PendingTileLoads;
}

// The two stages that finish a load

void Playfield::handleTriggeredEvents() {
    if (!m_OnPlayfieldLoadedTriggered) return;
    // Cleared before the stage runs, because onPlayfieldLoaded0 may raise it again to ask for the
    // second stage; clearing it afterwards would lose that request. The second stage then runs on
    // a later call, not within this one.
    m_OnPlayfieldLoadedTriggered = false;
    if (m_PlayfieldLoadState == 0) {
        onPlayfieldLoaded0();
    } else if (m_PlayfieldLoadState == 1) {
        onPlayfieldLoaded1();
    }
}

void Playfield::onPlayfieldLoaded0() {
    m_PlayfieldLoadState = 1;
    HomeworldManager::updateAddedTiles();
    if (prevRegion != -1) {
        endPreviousRegion();
        prevRegion = -1;
    }
    // Has to precede the loop below, which removes islands from the list built here.
    findPlayerIslands();
    // The store asks where a building would stand clear before its art has ever been shown.
    BuildingArtBoxes::measureAll();
    for (const Tiles& layer : layerTiles) {
        for (const Ref<Tile>& tile : Tiles(layer)) {
            if (tile->region() != curRegion || !tile->tag()) continue;
            if (tile->getBuildingTag()) {
                BuildingManager::createBuildingDataFromTile(tile);
                BuildingManager::manageBuilding(*tile);
                const std::string type = tile->getBuildingTag()->type;
                if (type == kCommTower || type == kSpaceShip) {
                    // The building's cell is its position less half its size: column 10 with 4
                    // columns gives 8, and row 6 with 2 rows gives 5. An island covers the columns
                    // above col - xTiles up to col itself, so one at column 12 that is 12 wide
                    // covers 1 to 12 and contains column 8. Islands that contain the cell in both
                    // directions are dropped from m_PlayerIslands.
                    const int c = toInt(tile->col() - tile->xTiles() / 2.0);
                    const int r = toInt(tile->row() - tile->yTiles() / 2.0);
                    std::erase_if(m_PlayerIslands, [&](const Ref<Tile>& island) {
                        return island->col() - island->xTiles() < c && c <= island->col() &&
                               island->row() - island->yTiles() < r && r <= island->row();
                    });
                }
            }
            if (tile->curAnimName.empty()) tile->playAnim(Tile::kDefaultAnimationName);
        }
    }
    // If the steps above left art pending, the flag is raised later by decPendingTileLoads, when
    // the last tile has reported in. Without this line a stage that started no loads would never
    // reach the second one.
    if (m_PendingTileLoads == 0) m_OnPlayfieldLoadedTriggered = true;
}

void Playfield::endPreviousRegion() {
    // Only the art is released: a cleaned-up tile could not be shown again, and the player's own tiles must stay
    // whole. The tiles keep their places in every list, so that showing the region again loads and shows them.
    if (!validRegion(prevRegion)) return;
    for (const Ref<Tile>& tile : Tiles(regionTiles[static_cast<std::size_t>(prevRegion)])) tile->unload();
}

void Playfield::findPlayerIslands() {
    m_PlayerIslands.clear();
    for (const Ref<Tile>& tile : layerTiles[LAYER_BACKGROUND]) {
        const Ref<TileTag> tag = tile->tag();
        if (tag && tag->itemType == TileTag::ITEM_TYPE_FLOOR) m_PlayerIslands.push_back(tile);
    }
}

// Puts the state back to 0 first, so that the next load or change of region starts again at the
// first stage. After a change of region within a level only the loaded event is sent; the rest
// belongs to a new level.
void Playfield::onPlayfieldLoaded1() {
    m_PlayfieldLoadState = 0;
    if (!m_LevelLoading && prevRegion == -1) {
        dispatchEvent(CustomEvent(EVENT_PLAYFIELD_LOADED));
        return;
    }
    m_LevelLoading = false;
    const Ref<Player> player = Player::getInstance();
    if (onHomeworld()) {
        BuildingManager::findHomesForWaywardPets();
        if (player) {
            const std::vector<Ref<Tile>> ships = player->getBuildingTiles(kSpaceShip);
            // Only the first space ship counts. Without a ship, or without building data on it,
            // the player's spaceship level is left alone.
            if (!ships.empty() && ships.front()->buildingData()) {
                player->setSpaceshipLevel(ships.front()->buildingData()->upgrade());
            }
        }
    }
    if (player) player->dispatchEvent(CustomEvent(PlayerEvents::EVENT_CHANGE_LEVEL, Game::getCurLevel()));
    dispatchEvent(CustomEvent(EVENT_PLAYFIELD_LOADED));
    // The display list is left out of this render because it is updated below, once the quad tree
    // has been rebuilt.
    qvRender({.sort = false, .updateDisplayList = false});
    if (const Ref<Game> game = Game::getInstance()) game->setCameraBoundsAndReboundCamera();
    regenerateQuadTree();
    updateDisplayList();
    queueSort({.includeBackground = true});
    sortIfNecessary();
    reportLoadProfiling();
    Player::checkForNoPets();
}

// Must run once per load: it overwrites the starting counts in the stats record with differences,
// so a second run would subtract those differences instead of the starting counts.
void Playfield::reportLoadProfiling() {
    PlayfieldLoadStatsVO& stats = *m_PlayfieldLoadStatsVO;
    stats.stop();
    stats.m_LooseLoads = AssetManager::getNumTotalReadAssets() - stats.m_LooseLoads;
    stats.m_TotalLoads =
        TovinAssetManager::getNumTotalLoads() + ClipAssetManager::getNumTotalLoads() - stats.m_TotalLoads;
    const std::string indent = "    ";
    Debug::log("Playfield.reportLoadProfiling");
    Debug::log(indent + "level: " + stats.m_Filename);
    Debug::log(indent + "totalLoads: " + std::to_string(stats.m_TotalLoads));
    Debug::log(indent + "looseLoads: " + std::to_string(stats.m_LooseLoads));
    Debug::log(indent + "foregroundTiles: " + std::to_string(stats.m_NumForegroundTiles));
    Debug::log(indent + "backgroundTiles: " + std::to_string(stats.m_NumTiles - stats.m_NumForegroundTiles));
    Debug::log(indent + "totalBytes: " + std::to_string(stats.m_TotalBytes));
    Debug::log(indent + "finishSnoLoadingDelta: " + seconds(stats.m_FinishSnoLoadingDelta));
    Debug::log(indent + "deserializeDelta: " + seconds(stats.m_DeserializeDelta));
    Debug::log(indent + "parseLevelDelta: " + seconds(stats.m_ParseLevelDelta));
    Debug::log(indent + "parseTileDelta: " + seconds(stats.m_ParseTileDelta));
    Debug::log(indent + "parseGameObjectDelta: " + seconds(stats.m_ParseGameObjectDelta));
    Debug::log(indent + "totalTime: " + seconds(stats.m_StopTime - stats.m_StartTime));
    Debug::log(indent + "memory: " + Utils::numberWithCommas(residentBytes()));
}

}  // namespace driftkin
