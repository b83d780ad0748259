// Switching the shown region, moving the player, and clearing the playfield before the next level.

#include "engine/events/CustomEvent.h"
#include "engine/nav/Nav.h"
#include "engine/objects/Moby.h"
#include "engine/objects/PathNode.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/LevelDozads.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/LevelTag.h"
#include "game/Debug.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/player/PlayerEvents.h"
#include "game/screen/Game.h"
#include "managers/assets/AssetManager.h"

namespace driftkin {
namespace {

constexpr char kIdleAnimation[] = "idle";

/// A tile of the player's own save outlives the level: it gives up its art and its timer, and the next load shows
/// them again. One that the main player no longer holds, as after a reload of the player's data, never comes back,
/// and is let go with what it shows on top, such as the beasts of a habitat.
bool outlivesTheLevel(const Tile& tile) {
    return tile.m_SaveData && (!Player::player || Player::player->inBuildTable(tile));
}

void releaseTile(Tile& tile) {
    if (outlivesTheLevel(tile)) {
        // The next level starts with an empty overlay layer, where a kept timer would no longer show.
        tile.endBuildTimer();
        tile.unload();
    } else {
        tile.cleanup();
    }
}

bool isPlayersPetOnPlayfield(const GameObj& obj) {
    const auto* pet = dynamic_cast<const Pet*>(&obj);
    const Ref<Player> player = Player::getInstance();
    return pet && player && pet->getOwner() == player;
}

}  // namespace

// Regions

void Playfield::setRegion(int region) {
    Debug::log("Playfield.setRegion curRegion: " + std::to_string(curRegion) + " region: " + std::to_string(region));
    if (region == curRegion || region < 0 || region >= MAX_REGIONS) return;
    if (m_PlayfieldLoadStatsVO) m_PlayfieldLoadStatsVO->m_NumTiles = static_cast<int>(regionTiles[region].size());
    unhitchCamera();
    cancelAutoPan();
    changingRegions = true;
    targetRegion = region;
    const Ref<Game> game = Game::getInstance();
    if (game) game->lightsOut();

    Debug::log("Playfield onCompleteLoadRegionCacheSetRegion");
    loadRegionTiles(region);
    prevRegion = curRegion;
    curRegion = region;
    qvRender({.sort = true});
    centerOnPlayerPos();
    setCameraBounds();
    reboundCamera();
    updateAllMobyTints();
    for (const Ref<GameObj>& obj : Objects(gameplayObjects)) {
        if (const Ref<Moby> moby = refCast<Moby>(obj); moby && moby->region() == region) {
            moby->playAnim(kIdleAnimation, {.forceReload = true});
        }
    }
    if (game) game->applyPlayerDataToLevel();
    updateDisplayList();
    LevelTag::visitRegion(Game::getCurLevel(), region);
    targetRegion = -1;
    changingRegions = false;
    if (game) {
        game->forceSetCameraBoundsAndReboundCamera();
        game->lightsIn();
    }
    dispatchEvent(CustomEvent(EVENT_CHANGE_REGIONS));
    if (const Ref<Player> player = Player::getInstance()) {
        player->dispatchEvent(CustomEvent(PlayerEvents::EVENT_ACTIVE_REGION_CHANGE));
    }
}

// Warps

void Playfield::warpPlayerToPos(IsoVec pos, int rot, int region) {
    const Ref<Player> player = Player::getInstance();
    if (!player) return;
    player->setPlanetPos(pos.x, pos.y, pos.z);
    if (rot >= 0) player->planetRot = rot;
    if (region < 0) return;
    player->m_PlanetRegion = region;
    const bool startSwitch = changingRegions ? targetRegion != region : region != curRegion;
    if (startSwitch) setRegion(region);
}

void Playfield::warpPlayerToLUID(int luid) {
    const Ref<GameObj> obj = getObjByLUID(luid);
    if (!obj) {
        Debug::log("Warp failed because LUID " + std::to_string(luid) + " was not found.");
        return;
    }
    const Ref<Player> player = Player::getInstance();
    if (!player) return;
    player->setPlanetPos(obj->pos.x, obj->pos.y, obj->pos.z);
    if (obj->region() != player->m_PlanetRegion) {
        player->m_PlanetRegion = obj->region();
        setRegion(obj->region());
    } else {
        centerOnPlayerPos();
    }
}

// Unloading

void Playfield::terminatePendingSelection() {
    cancelPlacement();
    completeTileSelect(nullptr);
    if (const auto game = Game::getInstance(); game && game->m_MainHud) game->m_MainHud->hideCancelPlacementButton();
}

void Playfield::unloadTiles() {
    for (Tiles& tiles : regionTiles) {
        for (const Ref<Tile>& tile : Tiles(tiles)) releaseTile(*tile);
        tiles.clear();
    }
    for (Ref<QuadTree>& tree : quadTrees) tree = nullptr;
    tilesByLuid.clear();
    objectsByLuid.clear();
}

void Playfield::unloadGameplay() {
    for (const Ref<Tile>& tile : Tiles(actionTiles)) releaseTile(*tile);
    actionTiles.clear();
    for (auto& cache : tileCacheArray) cache.clear();
    regionsInUse.clear();
    curRegion = 0;
    _regionHasTintRectangles.fill(std::nullopt);
    const Objects objects = gameplayObjects;
    gameplayObjects.clear();
    for (const Ref<GameObj>& obj : objects) {
        if (!isPlayersPetOnPlayfield(*obj)) obj->cleanup();
    }
    const Objects removed = removedGameplayObjects;
    removedGameplayObjects.clear();
    for (const Ref<GameObj>& obj : removed) obj->cleanup();
    const std::vector<Ref<Loot>> dropped = loots;
    loots.clear();
    for (const Ref<Loot>& loot : dropped) refCast<GameObj>(loot)->cleanup();
    Path::removeAllPaths();
}

void Playfield::unloadLayer(int layer) {
    if (layer < 0 || layer >= TOTAL_LAYERS) return;
    if (layerClips[layer]) layerClips[layer]->removeChildren();
    const Tiles tiles = layerTiles[layer];
    layerTiles[layer].clear();
    // The bins of the emptied layer are rebuilt empty, so that none holds a tile that is gone.
    for (int region = 0; region < MAX_REGIONS; ++region) rebuildSortGrid(layer, region);
    for (const Ref<Tile>& tile : tiles) releaseTile(*tile);
}

void Playfield::unloadLayers() {
    for (int layer = 0; layer < TOTAL_LAYERS; ++layer) unloadLayer(layer);
}

void Playfield::unloadAll() {
    Debug::log("Playfield.unloadAll");
    if (m_CancelKey != 0) {
        AssetManager::unload(m_CancelKey);
        m_CancelKey = 0;
    }
    // Cancelled rather than just ended: a tile of the player's that is being moved outlives the level, and must go
    // back to its place, mode and layer first.
    terminatePendingSelection();
    unloadTiles();
    unloadLayers();
    for (auto& grid : collGrids) grid.clear();
    Nav::clearCache();
    unloadGameplay();
    for (auto& cache : tileCacheArray) cache.clear();
    // A region recorded before the unload belongs to another level.
    prevRegion = -1;
}

}  // namespace driftkin
