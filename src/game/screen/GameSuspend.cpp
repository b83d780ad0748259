#include "engine/display/Display.h"
#include "engine/input/InputManager.h"
#include "engine/objects/Monster.h"
#include "engine/playfield/Playfield.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

/// When the app was last sent to the background, by the runtime's clock; 0 while it is in front.
std::uint32_t s_DeactivateTime = 0;

std::uint32_t runtimeClock() {
    return static_cast<std::uint32_t>(Clock::millis());
}

}  // namespace

bool Game::IsActive() {
    return s_DeactivateTime == 0;
}

// On a phone the system suspends the app; on a desktop the player closes the window or stops the process. Either way
// the handlers must send what is pending, so they are installed on every device.
void Game::addOnSuspendHandlers() {
    if (std::exchange(m_SuspendHandlersAdded, true)) return;
    Application& application = Application::current();
    application.addEventListener(Event::ACTIVATE, this, &Game::onActivateHandler);
    application.addEventListener(Event::DEACTIVATE, this, &Game::onDeactivateHandler);
    application.addEventListener(Application::kEventSuspend, this, &Game::onSuspendHandler);
    application.addEventListener(Application::kEventExiting, this, &Game::onSuspendHandler);
}

void Game::onDeactivateHandler() {
    // 0 stands for "in front", so a deactivation in the clock's first millisecond is stamped 1.
    s_DeactivateTime = std::max<std::uint32_t>(1, runtimeClock());
    Application& application = Application::current();
    application.setSystemIdleMode(IdleMode::kKeepAwake);
    application.setExecuteInBackground(true);
    SaveDataManager::exec();
    queueSuspendPing();
    TransactionManager::flush();
    // The frame driver rests while the app is away, and a batch that was under way would hold these back for good.
    application.nativeStage().addEventListener(Event::ENTER_FRAME, this, &Game::flushWhileAway);
    SoundManager::suspendAudio();
}

void Game::flushWhileAway() {
    Application& application = Application::current();
    if (application.exitCode()) return finishWhileClosing();
    // A session that must be established again, as when the server refused the batch that held the ping whole, is
    // only established once the app is back in front, since the frame driver rests meanwhile: nothing more can be
    // written until then, and the ping, dropped with its batch or held back, is not answered while away.
    if ((GameLoader::errorFlags() & GameLoader::kFlagsNeedSessionData) != 0) return stopHoldingTheApp();
    TransactionManager::flush();
}

// A game that is closing still runs its frames for a few seconds. When its session must be established again (another
// device of the account logged in, or the server changed the save), the closing game does that as a running one does:
// it logs in again, loads the save, and sends what the player changed on top of it, so that the last changes are not
// lost with the refused batch. Once nothing is left to recover and every answer has come, the game may end; a batch
// that went in the recovery's place asks again whether anything is left. So does an answer of the ping's own batch
// that queued an upload, as the refusal of a raid's report does when it charges the defeat in its place, or that
// refused an upload, whose records then go again: the game pings again behind that upload, and ends once a ping comes
// back with no upload queued since the one before it.
void Game::finishWhileClosing() {
    if (GameLoader::recoverWhileClosing()) {
        m_ResendOnClose = true;
        return TransactionManager::flush();
    }
    if (std::exchange(m_ResendOnClose, false)) {
        SaveDataManager::exec();
        queueSuspendPing();
    } else if (std::exchange(m_SuspendPingAnswered, false)) {
        // An upload that the server refused since the ping left stored nothing, and its records wait for the next.
        if (SaveDataManager::refusedUploads() != m_RefusalsAheadOfSuspendPing) SaveDataManager::exec();
        if (SaveDataManager::latestUpload() == m_UploadAheadOfSuspendPing) return stopHoldingTheApp();
        queueSuspendPing();
    }
    TransactionManager::flush();
}

void Game::queueSuspendPing() {
    m_UploadAheadOfSuspendPing = SaveDataManager::latestUpload();
    m_RefusalsAheadOfSuspendPing = SaveDataManager::refusedUploads();
    m_SuspendPingAnswered = false;
    TransactionManager::queue(TransactionManager::kNopServiceName, [](const Value&) { onSuspendWritten(); });
}

void Game::stopFlushingWhileAway() {
    Application::current().nativeStage().removeEventListener(Event::ENTER_FRAME, this, &Game::flushWhileAway);
}

void Game::onSuspendWritten() {
    Debug::log("suspendTransaction written.");
    // An answer of the same batch may have asked for the session or the save again, as an upload whose reward the
    // server refused does: a closing game recovers first and sends what is left (see `finishWhileClosing`). Otherwise
    // it looks on its next frame whether that batch left anything to send.
    constexpr int kRecovering =
        GameLoader::kFlagsNeedSessionData | GameLoader::kFlagsNeedPlayerData | GameLoader::kFlagsTransactionManager;
    const auto game = getInstance();
    if (!Application::current().exitCode() || !game) return stopHoldingTheApp();
    if ((GameLoader::errorFlags() & kRecovering) != 0) return;
    // The answers that follow the ping's in its batch may still queue an upload: the next frame of the closing game
    // looks, once they have all run.
    game->m_SuspendPingAnswered = true;
}

void Game::stopHoldingTheApp() {
    if (const auto game = getInstance()) game->stopFlushingWhileAway();
    Application& application = Application::current();
    application.setSystemIdleMode(IdleMode::kNormal);
    application.setExecuteInBackground(false);
}

void Game::onSuspendHandler(Event& event) {
    TransactionManager::resetErrorState();
    Debug::log("Game suspend event: " + event.type());
    m_IsSuspended = true;
}

void Game::onActivateHandler() {
    stopFlushingWhileAway();
    const bool wasSuspended = std::exchange(m_IsSuspended, false);
    const std::uint32_t timeAway = runtimeClock() - s_DeactivateTime;
    const bool battleTooLongAway = gameMode() == GAME_MODE_BATTLE && timeAway >= kDeactivateMilliseconds;
    if (wasSuspended || battleTooLongAway) {
        if (timeAway > static_cast<std::uint32_t>(kNewSessionStatThresholdMilliseconds)) reportProfile();
        GameLoader::reestablishSession();
    } else {
        onResume();
    }
    StoreManager::onActivate(timeAway);
    TutorialManager::onGameLoadComplete();
    SoundManager::resumeAudio();
    s_DeactivateTime = 0;
}

void Game::onResume() {}

void Game::checkForIdle(std::int64_t now) {
    if (now - InputManager::getLastEventTime() <= kIdleTimeMilliseconds) return;
    Debug::log("Game: going idle");
    Application::current().nativeStage().setFocus(nullptr);
    GameLoader::reestablishSessionWithModal(kIdleTooLongTitle, kIdleTooLongTag);
}

// ---- The daily news ----

void Game::onNewsPanelReceived(const std::vector<Ref<NewsPanelInfoVO>>& panels) {
    const std::string title = LocalizationManager::msg("announcement_title");
    HudManager::doneLoading("Game:NewsInfoDialog");
    HudCreationManager::newsInfoDialog(title, panels);
}

// ---- Reloading the player's data ----

bool Game::requiresReload() const {
    return m_BattlePlayer != nullptr;
}

void Game::abandonBattle() {
    if (const auto battle = std::exchange(m_Battle, nullptr)) {
        battle->destroy();
        InputManager::unblockAllGpuInput(*this);
    }
    if (const auto opponent = std::exchange(m_BattlePlayer, nullptr)) opponent->cleanup();
    const bool releaseEnemies = m_StartBattleOptionsVO && m_StartBattleOptionsVO->m_CleanupEnemyMonsters;
    for (const auto& monster : std::exchange(m_BattleMonsters, {})) {
        if (monster && releaseEnemies) monster->cleanup();
    }
    m_StartBattleOptionsVO = nullptr;
    m_BattleEndCallback = {};
    m_CurrentCampaignTag = nullptr;
    m_CurrentBattleTag = nullptr;
    m_CurrentSinglePlayerChallenge = nullptr;
    m_CurrentSinglePlayerChallengeDifficulty = 0;
    m_CurrentChallengePlanet = nullptr;
    m_TournamentMultiplayerPool = nullptr;
    m_TournamentMultiplayerPlayer = nullptr;
    m_PvpBattleType = 0;
    m_BattleId = -1;
    // The load before this counted a raid of this run's lost where the save marked it so; one that the save no longer
    // marked (another device settled it meanwhile) ends here all the same, and a later load must not take a raid of
    // another device's for it.
    PvpManager::setRaidUnderWayHere(false);
    if (m_Display) m_Display->removeLayer(Display::LAYER_BATTLE);
}

void Game::onPlayerDataReload() {
    Debug::log("Game.onPlayerDataReload");
    // Before the first level load the screen has nothing to rebuild: that load takes the new player as it is.
    if (gameMode() <= GAME_MODE_INITING) return;
    abandonBattle();
    playfield->terminatePendingSelection();
    m_MainHud->clearTargetTile();
    HudManager::resetLoading();
    // The player must still hear why a raid's results are gone, though this closes the notice that waited for it: one
    // in front has been read, the others wait again, ahead of what the load brings.
    PvpManager::noteResultsTakenBackInFront();
    DialogManager::closeAll();
    PvpManager::tellAgainOfResultsTakenBack();
    StoreManager::updateStoreItems(*Player::player);
    addEventListener(kEventBattleLogUpdateComplete, this, &Game::handleBattleLogUpdate);
    PvpManager::loadBattleLog();
    loadLevel(Player::player->homeLevelID);
}

}  // namespace driftkin
