/*
 * Loads levels and runs what surrounds them: taps on tiles, music and the visible layers. A load
 * goes in steps, each leaving the game in the mode of the next: startLevelLoad clears the old
 * level, requestLevelFile asks for the new file, and placePlayer waits for its data, positions the
 * player and fills the level. A level without a tag is replaced by the home level on the way.
 * Battle and level music share one sound type and m_LevelMusic, so each replaces the other, and
 * updateDisplay picks the layers of both display stacks from the mode alone.
 */
#include "engine/display/Display.h"
#include "engine/display/GpuUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/MouseEvent.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldManager.h"
#include "engine/tags/LevelTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/LevelRecords.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/network/PlatformManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

constexpr char kTileSelectSound[] = "building_select";
constexpr int kMusicFadeInMs = 2000;
constexpr char kBossBattleMusic[] = "boss_battle";
constexpr char kBattleMusic[] = "battle";
constexpr char kMissingLevelWarning[] = "Tried to load level with missing tag, level index ";
/// The title of the alert shown when a level cannot be loaded; alerts show only their text.
constexpr char kLostConnectionTitle[] = "lost_connection_title";

// The layers that every mode keeps on top of the GPU stack, from the bottom up.
const std::vector<std::string>& topGpuLayers() {
    static const std::vector<std::string> layers = {Display::LAYER_MODAL_DIALOG, Display::LAYER_TUTORIAL_DIALOG,
                                                    Display::LAYER_LOGIN_FLOW, Display::kLayerLightsOut};
    return layers;
}

const std::vector<std::string>& topClassicLayers() {
    static const std::vector<std::string> layers = {NativeDisplay::LAYER_DIALOGS, NativeDisplay::LAYER_TUTORIAL,
                                                    NativeDisplay::kLayerLoadingUi};
    return layers;
}

// Only adds layers: those already visible stay visible. It is a template so that the GPU and the
// native stack can share it.
template <class Stack>
void show(Stack& stack, const std::vector<std::string>& layers) {
    for (const auto& layer : layers) stack.showLayer(layer);
}

// Hides everything first, so a layer that is not listed is gone afterwards.
template <class Stack>
void showAlone(Stack& stack, const std::vector<std::string>& layers) {
    stack.hideAllLayers();
    show(stack, layers);
}

// Empty if the tile has no game data or data of another type.
std::string gameDataAction(const Tile& tile) {
    const auto data = refCast<TileGameDataVO>(tile.gameData);
    return data ? data->action : std::string();
}

std::string tagAction(const Tile& tile) {
    const auto tag = tile.tag();
    return tag ? tag->action : std::string();
}

}  // namespace

// ---- Taps on the world ----

InputManager::Status Game::inputHandler(Event& event) {
    // Alt-click prints debug info about the object under the pointer. The status is the same
    // whether or not that happens.
    const auto* mouse = dynamic_cast<const QvMouseEvent*>(&event);
    if (mouse && event.type() == MouseEvent::CLICK && mouse->altKey()) {
        if (const auto target = InputManager::playfieldTarget()) target->traceDebugInfo();
    }
    return InputManager::STATUS_OK;
}

// Returns true if the tap was used. That includes a tile that reports an action but is no building
// and has no action text: nothing is done for it, yet the tap counts as handled.
bool Game::handleTileClicks(Event& event) {
    if (!dynamic_cast<QvMouseEvent*>(&event) || event.type() != MouseEvent::CLICK) return false;
    if (gameMode() != GAME_MODE_PLAY) return false;
    // The target may be something other than a tile; the cast then gives null and the tap is left
    // to others.
    const auto tile = refCast<Tile>(InputManager::playfieldTarget());
    if (!tile) return false;
    if (tile->hasAction()) {
        if (tile->isABuilding()) {
            // Listeners on the player hear of the tap before the building manager acts on it.
            Player::player->dispatchEvent(
                CustomEvent(Player::EVENT_TILE_INTERACTION, {.id = tile->luid(), .gameTarget = tile}));
            BuildingManager::handleBuildingClick(*tile);
        } else if (!tagAction(*tile).empty() || !gameDataAction(*tile).empty()) {
            doTileAction(*tile);
        }
        return true;
    }
    // Reached only by tiles without an action, so decor that has one is handled by the branch
    // above.
    if (tile->isType(TileTag::ITEM_TYPE_DECOR)) {
        m_MainHud->targetTile(*tile);
        SoundManager::play(kTileSelectSound);
        return true;
    }
    return false;
}

void Game::doTileAction(Tile& tile) {
    if (!gameDataAction(tile).empty()) return;
    const std::string action = tagAction(tile);
    if (action.empty()) return;
    Player::player->dispatchEvent(CustomEvent(Player::EVENT_USE_TILE, tile.tag()->id));
    Debug::error("Unrecognized tile action: " + action);
}

bool Game::playfieldObjectHasRollOver(const Ref<GameObj>& object) {
    const auto tile = refCast<Tile>(object);
    return tile && tile->hasRollover();
}

// ---- Loading a level ----

int Game::getCurLevel() {
    // -1 means that there is no game yet.
    const auto game = getInstance();
    return game ? game->curLevel : -1;
}

Ref<Player> Game::getCurLevelOwner() {
    return Player::player;
}

// False while no player is loaded, so it can be asked early.
bool Game::onHomeWorld() const {
    return Player::player && curLevel == Player::player->homeLevelID;
}

// In the background nothing is unloaded or loaded; the level is only remembered, and the pre-load
// mode marks it as waiting.
void Game::loadLevel(int level) {
    if (GpuUtils::getInBackground()) {
        m_LoadLevel = level;
        return forceSetGameMode(GAME_MODE_PRE_LOAD);
    }
    startLevelLoad(level);
}

// Tears down everything tied to the old level before the new one is chosen: pending building
// updates, added home tiles, background, object ids and playfield. Anything left over would refer
// to tiles that no longer exist.
void Game::startLevelLoad(int level) {
    Player& player = *Player::player;
    player.setActivePlanet(level);
    BuildingManager::clearUpdateTiles();
    HomeworldManager::clearAddedTiles();
    unloadBackground();
    GameObj::initLevelUIDs();
    playfield->unloadAll();
    Ref<LevelTag> tag = LevelTag::getTagByID(level);
    // An unknown level falls back to the home level. If that has no tag either, the load still
    // goes on without a background, and requestLevelFile reports it.
    if (!tag) {
        Debug::warning(kMissingLevelWarning + std::to_string(level));
        level = player.homeLevelID;
        tag = LevelTag::getTagByID(level);
    }
    curLevel = level;
    // Reset with each new load, so that requestLevelFile can report a missing home level once per
    // load.
    m_MissingLevelReported = false;
    if (tag) loadBackground(tag->backgroundTags);
    forceSetGameMode(GAME_MODE_LOAD);
}

void Game::requestLevelFile() {
    reportLoadStep("loading level data");
    Ref<LevelTag> tag = LevelTag::getTagByID(curLevel);
    if (!tag) {
        Debug::warning(kMissingLevelWarning + std::to_string(curLevel));
        curLevel = Player::player->homeLevelID;
        tag = LevelTag::getTagByID(curLevel);
        Player::player->setActivePlanet(curLevel);
    }
    // Without even the home level's definition there is nothing to load, and the loading screen stays.
    if (!tag) {
        // The exchange returns the old flag and sets it in one step, so the error is written on
        // the first pass only. The mode is not advanced on this path.
        if (!std::exchange(m_MissingLevelReported, true)) {
            Debug::error("The home level has no definition: " + std::to_string(curLevel));
        }
        return;
    }
    playfield->loadLevel(tag->getFilename());
    // Silences everything, but m_LevelMusic keeps its name. startLevelMusic therefore also checks
    // that something is playing, or the same track would not start again.
    SoundManager::stopAll();
    // The region is given as 0 because the new level's data has not arrived yet, so the
    // playfield's current region cannot be relied on.
    startLevelMusic({.region = 0});
    forceSetGameMode(GAME_MODE_LOADING0);
    lastUpdateTime = Clock::millis();
}

void Game::placePlayer() {
    if (playfield->levelLoadFailed()) {
        // The level never arrives: the player is told, and the reload that follows loads the home level anew. The
        // frame driver leaves the game screen alone until then, so this is asked once.
        GameLoader::forceReloadWithModal(kLostConnectionTitle, PlatformManager::kLostConnectionInfoTag);
        return;
    }
    // Not an error: the data is still on its way, and the mode stays as it is.
    if (!playfield->xmlDataReady()) return;
    reportLoadStep("loading level assets");
    Player& player = *Player::player;
    int region = 0;
    // A saved position counts only for the planet that the player is on, and never for the home
    // level, which starts in region 0.
    const bool away = player.activePlanetID == curLevel && curLevel != player.homeLevelID;
    if (away) {
        // A negative id means that no tile was saved. The saved tile is tried first, then the
        // saved position, and each is used only if it can be walked on in this level. If neither
        // can, there is no warp and region 0 is kept.
        const Ref<Tile> saved = player.planetLUID >= 0 ? playfield->getTileByLuid(player.planetLUID) : nullptr;
        const bool savedTileWalkable = saved && playfield->isTileWalkable(saved->pos, {.region = saved->region()});
        const bool savedPosWalkable = playfield->isTileWalkable(player.planetPos, {.region = player.m_PlanetRegion});
        if (savedTileWalkable) {
            region = saved->region();
            playfield->warpPlayerToLUID(saved->luid());
        } else if (savedPosWalkable) {
            region = player.m_PlanetRegion;
            playfield->warpPlayerToPos(player.planetPos, player.planetRot, player.m_PlanetRegion);
        }
    } else {
        player.m_PlanetRegion = 0;
    }
    // The player's changes go into the level before its region tiles are loaded or the region is
    // switched below.
    applyPlayerDataToLevel();
    // If the chosen region is already current, its tiles are loaded directly; otherwise setRegion
    // makes the switch. A saved tile in region 2, with the playfield in 0, takes the second path
    // and stores 2 on the player.
    if (region == playfield->curRegion) {
        playfield->loadRegionTiles();
    } else {
        player.m_PlanetRegion = region;
        playfield->setRegion(region);
    }
    showOfflinePvpLog();
    forceSetGameMode(GAME_MODE_LOADING1);
}

void Game::applyPlayerDataToLevel() {
    const Ref<Player> player = Player::player;
    // The home checks come before the player's data is applied, and the tiles from the build table
    // are added after it.
    if (onHomeWorld()) {
        HomeworldManager::checkHomeworldChanges(player);
        HomeworldManager::checkPlayfieldTable(playfield->getRegionTiles(playfield->curRegion), player);
    }
    PlayfieldManager::applyPlayerDataToLevel(player, {.region = playfield->curRegion});
    if (curLevel == player->homeLevelID) HomeworldManager::addTiles(player->buildTable);
}

// ---- Music ----

void Game::startLevelMusic(const LevelMusicOptions& options) {
    // A region passed in wins, then the playfield's current one, then 0 if there is no playfield.
    const int region = options.region ? *options.region : (playfield ? playfield->curRegion : 0);
    const Ref<LevelTag> level = LevelTag::getTagByID(curLevel);
    // A level without music of its own stops here, before the region is looked at, and what is
    // playing goes on.
    if (!level || level->music.empty()) return;
    const bool playing = SoundManager::isSoundPlayingByType(SoundManager::kAudioTypeLevelMusic);
    const auto regionTag = LevelTag::getRegionTag(curLevel, region);
    const bool hasBank = regionTag && !regionTag->audioBank.empty();
    // The region's audio bank goes before the level's first track. The choice also decides below
    // between playBank and play, as a bank is not a single sound.
    const std::string music = hasBank ? regionTag->audioBank : level->music.front();
    // Starting what is already running would restart it with a fade, so both the name and the
    // playing state must match to skip it.
    if (music == m_LevelMusic && playing) return;
    // Must come before the name is stored, because stopLevelMusic clears it.
    stopLevelMusic();
    m_LevelMusic = music;
    const SoundPlayOptions playOptions{.type = SoundManager::kAudioTypeLevelMusic, .fadeInMs = kMusicFadeInMs};
    if (hasBank) {
        SoundManager::playBank(music, playOptions);
    } else {
        SoundManager::play(music, 0, playOptions);
    }
}

void Game::stopLevelMusic() {
    SoundManager::stopSoundsByType(SoundManager::kAudioTypeLevelMusic);
    m_LevelMusic.clear();
}

void Game::startBattleMusic(bool isBossBattle) {
    const std::string name = isBossBattle ? kBossBattleMusic : kBattleMusic;
    stopLevelMusic();
    // The battle track is stored as the level music, so the next startLevelMusic sees a different
    // name and replaces it.
    m_LevelMusic = name;
    SoundManager::play(name, 0, {.type = SoundManager::kAudioTypeLevelMusic});
}

void Game::onRegionChange() {
    const auto regionTag = playfield ? LevelTag::getRegionTag(curLevel, playfield->curRegion) : nullptr;
    // Only a region with its own bank changes the music. Entering one without a bank keeps the
    // current track.
    if (regionTag && !regionTag->audioBank.empty()) startLevelMusic();
}

// ---- The layers of each mode ----

void Game::updateDisplay() {
    // Both stacks are needed, so nothing is changed until both exist.
    if (!m_Display || !m_NativeDisplay) return;
    Display& gpu = *m_Display;
    NativeDisplay& classic = *m_NativeDisplay;
    const GameMode mode = gameMode();
    // Comes before the switch so that all loading modes share one layout, with the loading UI as
    // the only native layer.
    if (isLoadingMode(mode)) {
        showAlone(gpu, topGpuLayers());
        showAlone(classic, {NativeDisplay::kLayerLoadingUi});
        return;
    }
    switch (mode) {
        case GAME_MODE_MAP:
        case kGameModePreMap:
        case GAME_MODE_CHALLENGE_MAP:
            showAlone(gpu, {mode == GAME_MODE_CHALLENGE_MAP ? Display::kLayerChallenge : Display::kLayerCampaign});
            show(gpu, topGpuLayers());
            showAlone(classic, topClassicLayers());
            return;
        // Nothing is hidden here, so the previous screen stays visible until the battle mode
        // replaces it.
        case GAME_MODE_PRE_BATTLE: show(gpu, topGpuLayers()); return;
        case GAME_MODE_BATTLE:
            showAlone(gpu, {Display::LAYER_BATTLE});
            show(gpu, topGpuLayers());
            showAlone(classic, topClassicLayers());
            return;
        case GAME_MODE_END_OF_BATTLE:
            // Adds without hiding, which keeps the battle layer in view behind the dialogs.
            show(gpu, topGpuLayers());
            show(classic, topClassicLayers());
            return;
        // Only the GPU stack is cleared; the native layers stay as the previous mode left them, as
        // they do in the level editor.
        case GAME_MODE_DEBUG: gpu.hideAllLayers(); return;
        case GAME_MODE_LEVEL_EDITOR:
            showAlone(gpu, {Display::LAYER_PLAYFIELD});
            show(gpu, topGpuLayers());
            return;
        default:
            // Every mode not named above, play included, gets the full world view with the HUD.
            showAlone(gpu, {Display::LAYER_BACKGROUND, Display::LAYER_DRAG_ZONE, Display::LAYER_PLAYFIELD,
                            Display::LAYER_VIGNETTE});
            show(gpu, topGpuLayers());
            showAlone(classic, {NativeDisplay::LAYER_HUD});
            show(classic, topClassicLayers());
            return;
    }
}

}  // namespace driftkin
