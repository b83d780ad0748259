#include "game/screen/Game.h"

#include "engine/display/Display.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/input/InputManager.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/MobyClip.h"
#include "engine/playfield/Playfield.h"
#include "game/GameLoader.h"
#include "game/battle/Battle.h"
#include "game/battle/PlayerBattle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"

namespace driftkin {
namespace {

/// Every this many frames the frame rate is reported.
constexpr std::uint32_t kSessionQualityFrames = 18000;
constexpr double kMillisPerSecond = 1000;

GameMode s_Mode = GAME_MODE_INIT;
int s_SubMode = Game::SUBMODE_DEFAULT;
Weak<Game> s_Instance;

/// Whether the question to quit holds the battle where it is. A battle that must end by a time of the server's, such
/// as a raid, goes on behind the question: its clock runs on the server whatever the game holds, and the server takes
/// its result only for so long, so the battle ends and is reported in its time while the question waits.
bool isHeldByTheQuitQuestion(const Ref<Battle>& battle) {
    if (!InputManager::isQuitQuestionOpen()) return false;
    const auto fought = refCast<PlayerBattle>(battle);
    return !fought || !fought->hasServerDeadline();
}

struct ModeName {
    GameMode mode;
    const char* name;
};

constexpr ModeName kModeNames[] = {
    {GAME_MODE_INIT, "GAME_MODE_INIT"},
    {GAME_MODE_INITING, "GAME_MODE_INITING"},
    {GAME_MODE_PRE_LOAD, "GAME_MODE_PRE_LOAD"},
    {GAME_MODE_LOAD, "GAME_MODE_LOAD"},
    {GAME_MODE_LOADING0, "GAME_MODE_LOADING0"},
    {GAME_MODE_LOADING1, "GAME_MODE_LOADING1"},
    {GAME_MODE_LOADING2, "GAME_MODE_LOADING2"},
    {GAME_MODE_LOADING3, "GAME_MODE_LOADING3"},
    {GAME_MODE_LOADING4, "GAME_MODE_LOADING4"},
    {GAME_MODE_LOADING5, "GAME_MODE_LOADING5"},
    {GAME_MODE_LOADING6, "GAME_MODE_LOADING6"},
    {GAME_MODE_LOADING7, "GAME_MODE_LOADING7"},
    {GAME_MODE_LOADING8, "GAME_MODE_LOADING8"},
    {GAME_MODE_LOADING9, "GAME_MODE_LOADING9"},
    {GAME_MODE_LOADING10, "GAME_MODE_LOADING10"},
    {GAME_MODE_PLAY, "GAME_MODE_PLAY"},
    {GAME_MODE_PICKER_PANEL, "GAME_MODE_PICKER_PANEL"},
    {GAME_MODE_CUSTOMIZE_AVATAR, "GAME_MODE_CUSTOMIZE_AVATAR"},
    {GAME_MODE_MAP, "GAME_MODE_MAP"},
    {GAME_MODE_DIALOG, "GAME_MODE_DIALOG"},
    {GAME_MODE_BATTLE_ENCOUNTER, "GAME_MODE_BATTLE_ENCOUNTER"},
    {GAME_MODE_PRE_BATTLE, "GAME_MODE_PRE_BATTLE"},
    {GAME_MODE_BATTLE, "GAME_MODE_BATTLE"},
    {GAME_MODE_DEBUG, "GAME_MODE_DEBUG"},
    {GAME_MODE_EDITING, "GAME_MODE_EDITING"},
    {GAME_MODE_LEVEL_EDITOR, "GAME_MODE_LEVEL_EDITOR"},
    {GAME_MODE_UNLOAD, "GAME_MODE_UNLOAD"},
    {GAME_MODE_END_OF_BATTLE, "GAME_MODE_END_OF_BATTLE"},
    {GAME_MODE_CHALLENGE_MAP, "GAME_MODE_CHALLENGE_MAP"},
    {kGameModePreMap, "kGameModePreMap"},
};

}  // namespace

Game::Game(const GameOptions& options) {
    levelEditor = options.levelEditor;
}

Game::~Game() = default;

void Game::start() {
    scene::Container::start();
    s_Instance = this;
    backgroundDirty = false;
    lastUpdateTime = Clock::millis();
}

Ref<Game> Game::getInstance() {
    return s_Instance.lock();
}

void Game::describe(Members<Game>& m) {
    m.getter("loadingProgress", &Game::getLoadingProgress)
        .getter("loadingProgressCap", &Game::getLoadingProgressCap)
        .getter("initialLoad", &Game::isInitialLoad);
}

// ---- Modes ----

GameMode Game::gameMode() {
    return s_Mode;
}

void Game::setGameMode(GameMode mode) {
    forceSetGameMode(mode);
}

void Game::forceSetGameMode(GameMode mode) {
    if (mode == s_Mode) return;
    s_Mode = mode;
    InputManager::resetLastEventTime();
    const auto game = getInstance();
    if (!game) return;
    game->updateDisplay();
    game->dispatchEvent(CustomEvent(kEventChange));
    game->dispatchEvent(CustomEvent(EVENT_GAME_MODE_CHANGED, static_cast<int>(mode)));
}

std::string Game::getGameModeString(int mode) {
    for (const auto& entry : kModeNames) {
        if (entry.mode == mode) return entry.name;
    }
    return {};
}

bool Game::isLoadingMode(GameMode mode) {
    return mode >= GAME_MODE_INIT && mode <= GAME_MODE_LOADING10;
}

bool Game::isLoading() {
    return isLoadingMode(s_Mode);
}

bool Game::isInGame() {
    return s_Mode == GAME_MODE_PLAY || s_Mode == GAME_MODE_EDITING;
}

int Game::subMode() {
    return s_SubMode;
}

void Game::setSubMode(int value) {
    const bool changed = value != s_SubMode;
    s_SubMode = value;
    if (!changed) return;
    if (const auto game = getInstance()) game->dispatchEvent(CustomEvent(EVENT_GAME_SUBMODE_CHANGED, value));
}

void Game::showCampaignMap() {
    forceSetGameMode(GAME_MODE_MAP);
}

// ---- Delayed calls ----

void Game::queueFunc(Callback<void()> func, double delaySeconds, const QueueFuncOptions& options) {
    const auto game = getInstance();
    if (!game) return;
    game->m_FuncQueue.push_back({.func = std::move(func),
                                 .timeout = static_cast<double>(TimeManager::setTimerInSecs(delaySeconds)),
                                 .requiredMode = options.requiredMode ? *options.requiredMode : QueuedFuncVO::kAnyMode,
                                 .noModals = options.noModals});
}

void Game::updateFuncQueue() {
    // By index, because a call may queue further calls, which this walk then reaches too.
    for (std::size_t i = 0; i < m_FuncQueue.size();) {
        const QueuedFuncVO& entry = m_FuncQueue[i];
        const bool due = TimeManager::timerExpired(toInt(entry.timeout)) &&
                         (entry.requiredMode < 0 || entry.requiredMode == s_Mode) && !entry.noModals;
        if (!due) {
            ++i;
            continue;
        }
        const Callback<void()> func = entry.func;
        m_FuncQueue.erase(m_FuncQueue.begin() + static_cast<std::ptrdiff_t>(i));
        if (func) func();
    }
}

// ---- The frame ----

std::uint32_t Game::getFrameNum() const {
    return m_FrameNum;
}

void Game::measureFrame(std::int64_t now) {
    m_TimeElapsed = static_cast<int>(now - lastUpdateTime);
    lastUpdateTime = now;
    const double rate = std::floor(kMillisPerSecond / m_TimeElapsed);
    m_AverageFrameRate = (m_FrameRate + rate) / 2;
    m_FrameRate = rate;
    ++m_FrameNum;
    if (s_Mode <= GAME_MODE_PLAY) incLoadingProgress(1);
    if (m_FrameNum % kSessionQualityFrames == 0) {
        StatsManager::event("session_quality", {{"av_fps", toInt(roundHalfUp(m_AverageFrameRate))}});
    }
}

void Game::update() {
    const std::int64_t now = Clock::millis();
    measureFrame(now);
    SaveDataManager::update();
    SoundManager::update();
    TransactionManager::updateStage0();
    updateFuncQueue();
    TimeManager::update();
    AssetManager::update(m_TimeElapsed);
    TutorialManager::update();
    const GameMode before = s_Mode;
    updateMode(now);
    updateResidentRaids(now);
    // Each loading step has a frame of its own, but nothing to show: the next one comes at once.
    if (s_Mode != before && isLoadingMode(s_Mode)) Application::current().hurryNextFrame();
    if (!isLoading()) HudCreationManager::dismissLoadingScreen();
    HudManager::update();
    TransactionManager::updateStage1();
}

void Game::updateMode(std::int64_t now) {
    switch (s_Mode) {
        case GAME_MODE_PLAY: return updatePlay(now);
        case GAME_MODE_MAP:
        case GAME_MODE_CHALLENGE_MAP: Player::player->update(); return checkForIdle(now);
        case GAME_MODE_PRE_BATTLE:
            CampaignManager::initHideMap();
            forceSetGameMode(GAME_MODE_BATTLE);
            // A homeworld dialog that the closing pre-battle screen let onto the layer waits for the homeworld again,
            // rather than stand over the battle.
            DialogManager::holdHomeworldDialogs();
            return;
        case GAME_MODE_BATTLE:
            ModelManager::update(m_TimeElapsed);
            MobyClip::update(m_TimeElapsed);
            // A player asked whether to leave finds the battle where it was when the question came, however long
            // the answer takes: going idle would load the game afresh and drop the battle that the question holds.
            if (isHeldByTheQuitQuestion(m_Battle)) return;
            if (updateBattle()) checkForIdle(now);
            return;
        case GAME_MODE_END_OF_BATTLE: return checkForIdle(now);
        default:
            if (isLoadingMode(s_Mode)) updateLoading();
            return;
    }
}

void Game::updatePlay(std::int64_t now) {
    Player::applyAdminActions();
    MobyClip::update(m_TimeElapsed);
    BuildingManager::update(m_TimeElapsed);
    // An admin action may have sent the player home, and the level is loading again.
    if (s_Mode != GAME_MODE_PLAY) return;
    playfield->updateGameplay();
    playfield->update();
    Player::player->update();
    ModelManager::update(m_TimeElapsed);
    checkForIdle(now);
}

bool Game::homeworldIsIdle() const {
    if (playfield && (playfield->isPlacementInProgress() || playfield->isTileSelectInProgress())) return false;
    if (m_MainHud && (m_MainHud->hasTargetTile() || m_MainHud->targetTileHud() || m_MainHud->isChatWindowOpen())) {
        return false;
    }
    // A purchase shows its waiting dialog until the store answers.
    return !DialogManager::hasDialog();
}

void Game::updateResidentRaids(std::int64_t now) {
    // Only the homeworld in play outside the tutorial may take the reload that such a raid forces, and only while the
    // player is in the middle of nothing there: the reload drops a placement, a dialog or a purchase on its way.
    if (s_Mode == GAME_MODE_PLAY && onHomeWorld() && TutorialManager::finishedTutorial() && homeworldIsIdle()) {
        PvpManager::updateResidentRaids(now);
    } else {
        PvpManager::holdResidentRaids();
    }
}

bool Game::updateBattle() {
    if (!m_Battle) return false;
    m_Battle->update();
    if (!m_Battle->isFinished()) return true;
    beginEndBattle();
    return false;
}

// ---- Loading progress ----

bool Game::isInitialLoad() const {
    return m_InitialLoad;
}

void Game::resetLoadingProgress() {
    m_LoadingProgress = 0;
}

void Game::incLoadingProgress(double amount) {
    m_LoadingProgress = std::max(m_LoadingProgress, std::min(kLoadingProgressMax, m_LoadingProgress + amount));
}

double Game::getLoadingProgress() const {
    return m_LoadingProgress;
}

double Game::getLoadingProgressCap() const {
    return kLoadingProgressMax;
}

// ---- Leftovers of the screen ----

void Game::takeScreenshot() {
    if (!m_Display) return;
    if (auto picture = m_Display->getScreenShot()) screenshots.push_back(std::move(*picture));
}

void Game::fullScreen() {
    Application& application = Application::current();
    const bool entering = !application.fullScreen();
    if (entering) dispatchEvent(Event(EVENT_FULL_SCREEN));
    application.setFullScreen(entering);
    StatsManager::event("fullscreen_toggle", {{"screen_size", std::string(entering ? "full" : "standard")}});
}

}  // namespace driftkin
