#include "game/GameLoader.h"

#include "engine/display/GpuUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/input/InputManager.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/PlatformManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GameCenterManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/scene/Scene.h"
#include "platform/services/NativeAlert.h"
#include "wire/SaveFormat.h"

namespace driftkin {
namespace {

/// One step of recovery: wanted while it is raised, and under way while it is also pending.
struct Recovery {
    bool raised = false;
    bool pending = false;

    /// Also makes a step that is under way begin anew.
    void raise() { *this = {.raised = true}; }
    void finish() { *this = {}; }
};

Recovery s_UserModal;
Recovery s_SessionData;
Recovery s_ChannelTest;
Recovery s_PlayerData;
/// The device moves to another save; under way once the move has been queued.
Recovery s_Move;
/// Kept until the move is over: a batch that is refused whole takes the move's call with it, to be sent again.
Callback<void()> s_SendTheMove;
/// The player whose save the device was leaving when the move's call went; 0 before that.
std::int64_t s_MovingFrom = 0;

bool s_Inited = false;
bool s_LastFrameError = false;
Ref<Game> s_Game;

std::string s_UserModalMsg;
int s_ResumeFailures = 0;
std::int64_t s_NextResumeTime = 0;
int s_TransactionManagerPurgeCount = 0;
/// Tells the latest reload from one that it has replaced.
int s_ReloadNumber = 0;
/// The server has made the session stale, having changed the save: the reload takes what it changed.
bool s_ServerChangedTheSave = false;
/// A reload asks for the save again while answers change it meanwhile, up to this many times in all.
constexpr int kMostLoadsPerReload = 4;
Ref<Dialog> s_ReloadingDialog;

void setUserModal(const std::string& key) {
    if (s_UserModal.pending) return;
    s_UserModal.raise();
    s_UserModalMsg = LocalizationManager::msg(key);
}

/// The server has changed the save itself (a raid took lunar), and the game's figures are stale: nothing goes up
/// until the reload has added the player's own changes to the server's values. Before the game screen exists there is
/// no reload (see `setNeedPlayerData`), and the save that the start loads is the server's.
void noteTheServerChangedTheSave() {
    if (!s_Game || !Player::player) return;
    s_ServerChangedTheSave = true;
    SaveDataManager::holdUploads(true);
}

/// A reload asked for before the game screen exists is dropped: only the game screen can rebuild itself, and it loads
/// the player's data afresh when it starts.
void setNeedPlayerData() {
    if (!s_Game) return;
    // A reload that comes while the move's call is on its way may have come for the batch that held it, refused whole
    // (the session made stale by a raid), and then the server has not moved the device. The reload loads the save that
    // the server now binds to the device; should that still be the one that is left, the move goes again after it.
    s_Move.pending = false;
    s_PlayerData.raise();
    ++s_ReloadNumber;
}

// The alert

void serveUserModal() {
    if (std::exchange(s_UserModal.pending, true)) return;
    NativeAlert::showMessage(s_UserModalMsg, [] { s_UserModal.finish(); });
}

// The session

void sessionDataResponse() {
    s_SessionData.finish();
    s_ResumeFailures = 0;
    // The error that ended the old session may have taken the test's batch with it.
    s_ChannelTest.pending = false;
    // The server requires the reload when the session was stale: the server changed the save meanwhile.
    if (PlatformManager::s_ReloadRequired) noteTheServerChangedTheSave();
    if (PlatformManager::s_ReloadRequired || (s_Game && s_Game->requiresReload()) ||
        PvpManager::needToWaitForLogin(PvpManager::getLastViewTime())) {
        setNeedPlayerData();
    }
}

void sessionDataError() {
    s_SessionData.pending = false;
    s_NextResumeTime = TimeManager::setTimer(GameLoader::kResumeRetryMillis);
    if (++s_ResumeFailures % GameLoader::kResumeFailuresPerAlert == 0 && !s_UserModal.raised) {
        setUserModal(PlatformManager::kLostConnectionInfoTag);
    }
}

void serveSession() {
    if (s_SessionData.pending || TimeManager::getTime() < s_NextResumeTime) return;
    PlatformManager::resumeSessionStart(&sessionDataResponse, &sessionDataError);
    s_SessionData.pending = true;
}

// The test of the channel

/// Met by a call without parameters.
const TransactionManager::Conditions kEmptyNop = {{0, Value()}};

void serveChannelTest() {
    const int purgeCount = TransactionManager::s_PurgeAllCount;
    if (std::exchange(s_TransactionManagerPurgeCount, purgeCount) != purgeCount) s_ChannelTest.pending = false;
    if (!std::exchange(s_ChannelTest.pending, true)) {
        TransactionManager::resetErrorState();
        // Only an earlier test goes: a call of the same name that names a product writes a purchase order, and
        // the purchase waits for its answer.
        TransactionManager::queueWithConditionalOverride(TransactionManager::kNopServiceName, kEmptyNop,
                                                         [](const Value&) { s_ChannelTest.finish(); });
    }
    TransactionManager::flush();
}

// The reload of the player's data

void onReloadWaiting(int endTime) {
    if (!s_ReloadingDialog) {
        s_ReloadingDialog = HudCreationManager::gettingAttackedDialog();
        s_Game->m_NativeDisplay->showLayer(NativeDisplay::LAYER_DIALOGS);
    }
    HudCreationManager::updateAttackEndTime(s_ReloadingDialog, endTime);
}

void playerDataReloadResponse(const Value& result) {
    // An answer without rows is a failure. Taken for an empty save, it would start the player's game anew.
    if (!result[1].isList()) {
        setUserModal(TransactionManager::kLostConnectionInfoTag);
        return setNeedPlayerData();
    }
    if (s_ReloadingDialog) DialogManager::closeDialog(std::exchange(s_ReloadingDialog, nullptr));
    Player::replaceMainPlayer();
    SaveDataManager::holdUploads(false);
    SaveDataManager::onIo2LoadComplete(nullptr, result);
    Player::player->loadPlayerHandler();
    PvpManager::forgetRaidWhilePlaying();
    PvpManager::resendDroppedReports();
    s_Game->onPlayerDataReload();
    s_PlayerData.finish();
    // The error that brought this reload may have dropped the check of a sign-in with its batch.
    GameCenterManager::onPlayerDataReload();
}

void takeTheSave(const Value& result, int attempt, int refusals);

/// One round of a reload: sends what the player changed, unless the server has changed the save itself, and asks for
/// the save. `attempt` counts the loads of this reload.
void askForTheSave(int attempt, bool serverChanged) {
    // What the player changed since the last upload goes first, in the same batch, or the reload would bring back
    // the records as they were and the change (a starter just chosen) would be lost. After the server itself has
    // changed the save (a raid took lunar), the save is asked for first: an upload ahead of it would write the
    // player's figures over the server's. Only the session's own save goes up: after a move to another save, the
    // records of the save that was left would be refused by the server as lying outside the player's save.
    const bool sessionsOwnSave = Player::player && Player::player->playerID == Globals::playerID;
    if (sessionsOwnSave) PvpManager::registerDroppedRaidAgain();
    if (!serverChanged && sessionsOwnSave) SaveDataManager::execMerged();
    const auto onReply = [number = s_ReloadNumber, changes = SaveDataManager::changeCount(),
                          refusals = SaveDataManager::refusedUploads(), attempt, sessionsOwnSave](const Value& result) {
        if (number != s_ReloadNumber || !s_PlayerData.raised) return;
        // The losses that the answer names are noted to be told whichever round it is, and the uploads from here on
        // tell the server that they were heard.
        if (sessionsOwnSave && result[1].isList()) {
            PvpManager::noteOwnLossesTakenAtLoad(result[4]);
            PvpManager::noteLossesNamedAtLoad(result[3]);
        }
        if (sessionsOwnSave && result[1].isList()) return takeTheSave(result, attempt, refusals);
        // An answer that came meanwhile changed the records that are about to be dropped: they are another save's,
        // and the save loaded is taken once no answer changes them any more, or at the last round.
        if (SaveDataManager::changeCount() != changes && attempt < kMostLoadsPerReload) {
            return askForTheSave(attempt + 1, false);
        }
        playerDataReloadResponse(result);
    };
    TransactionManager::queue(saveFormat::kLoadMain, onReply, SaveDataManager::acceptedVersions());
    TransactionManager::flush();
}

/// Every round of a reload of the session's own save ends here, whatever started it. The player's changes that the
/// server has not stored (those of a batch that was dropped, those made while the load was on its way, such as a gift
/// opened or a purchase granted) would be lost with the records: they are added to the server's values where both
/// sides changed a field, go up, and the save is loaded once more with them. The server's values may have changed
/// since this game last knew them even on a later round, so each round compares with the save that it loaded.
void takeTheSave(const Value& result, int attempt, int refusals) {
    // An upload that the server refused meanwhile, such as the one ahead of this load, stored nothing: its changes go
    // up again, as often as the server refuses them (every third refusal tells the player), without using up a round.
    const bool refused = SaveDataManager::refusedUploads() != refusals;
    // A save that changes on every round is taken as it is at last, rather than never; what changed on the way of
    // the last load is lost. A reward is not: while an upload that carries one awaits its answer, the server may
    // store it and count it given, so the round is not the last, and that reward goes up ahead of the next load. Such
    // a round ends with the reward answered, and only a reward given meanwhile brings another.
    const bool lastRound = attempt >= kMostLoadsPerReload && !SaveDataManager::awaitsARewardsAnswer();
    if ((refused || !lastRound) && SaveDataManager::keepOwnChanges(result[1].list())) {
        return askForTheSave(refused ? attempt : attempt + 1, false);
    }
    playerDataReloadResponse(result);
}

void checkValidLoginStart() {
    askForTheSave(1, std::exchange(s_ServerChangedTheSave, false));
}

void servePlayerData() {
    if (!std::exchange(s_PlayerData.pending, true)) {
        TutorialManager::onStartReload();
        s_Game->resetLoadingProgress();
        PvpManager::checkValidLogin(&checkValidLoginStart, &onReloadWaiting);
    }
    TransactionManager::flush();
    HudManager::update();
}

// The move to another save

void queueTheMove() {
    s_Move.pending = true;
    s_MovingFrom = Globals::playerID;
    if (s_SendTheMove) s_SendTheMove();
}

void finishTheMove() {
    s_Move.finish();
    s_SendTheMove = nullptr;
    s_MovingFrom = 0;
}

/// Every answer for the save that is left lands in it before its last upload is written, and the game holds still
/// after that, so nothing of that save changes once the move has gone. That upload goes in a batch ahead of the move's,
/// and again for as long as the server refuses it: in one batch, a refused upload would not stop the move, and its
/// changes would stay behind with the save that is left, unsent.
void serveMove() {
    if (!s_Move.pending) {
        if (!TransactionManager::isIdle()) return TransactionManager::flush();
        // A reload came while the move's call was on its way, and the server had moved the device after all.
        if (s_MovingFrom != 0 && Globals::playerID != s_MovingFrom) return finishTheMove();
        if (!SaveDataManager::uploadTheRest()) queueTheMove();
    }
    TransactionManager::flush();
}

// The frame

void stepScene(scene::Scene& scene) {
    scene.setShareContext(false);
    if (GpuUtils::getNeedsContextRestore()) {
        GpuUtils::setNeedsContextRestore(false);
        scene.handleNewContext();
    }
    if (scene.isStarted()) {
        scene.nextFrame();
    } else {
        scene.render();
    }
    scene.setShareContext(true);
}

/// Whether there was an error to serve. In this order a reload always has a fresh session and a working channel, and
/// a move that is still waiting comes after a reload: when the server has changed the save that is left (a raid), the
/// reload takes what it changed before that save's last changes go up with the move.
bool serveFirstError() {
    if (s_UserModal.raised) {
        serveUserModal();
    } else if (s_SessionData.raised) {
        serveSession();
    } else if (s_ChannelTest.raised) {
        serveChannelTest();
    } else if (s_PlayerData.raised) {
        servePlayerData();
    } else if (s_Move.raised) {
        serveMove();
    } else {
        return false;
    }
    return true;
}

}  // namespace

void GameLoader::init() {
    for (Recovery* step : {&s_UserModal, &s_SessionData, &s_ChannelTest, &s_PlayerData}) step->finish();
    finishTheMove();
    s_LastFrameError = false;
    Application::current().nativeStage().addEventListener(Event::ENTER_FRAME, &update);
    s_Inited = true;
}

bool GameLoader::inited() {
    return s_Inited;
}

void GameLoader::setGame(Game& game) {
    s_Game = game;
}

void GameLoader::update() {
    if (GpuUtils::getInBackground()) return;
    Application::current().setSystemIdleMode(IdleMode::kNormal);
    stepScene(Application::current().scene());

    const bool wasErrorFrame = s_LastFrameError;
    s_LastFrameError = serveFirstError();
    if (s_LastFrameError) {
        return wasErrorFrame ? HudCreationManager::updateLoadingScreen() : HudCreationManager::showLoadingScreen();
    }
    if (wasErrorFrame) {
        // The time spent recovering is not the player's idleness.
        InputManager::resetLastEventTime();
        if (s_Game) s_Game->onResume();
    }
    if (s_Game) s_Game->update();
}

bool GameLoader::recoverWhileClosing() {
    if (s_UserModal.raised) s_UserModal.finish();
    // A move to another save that waits is the player's to finish at the next start, not the closing game's.
    if (!s_SessionData.raised && !s_ChannelTest.raised && !s_PlayerData.raised) return false;
    return serveFirstError();
}

int GameLoader::errorFlags() {
    const auto bit = [](const Recovery& step, ErrorFlag flag) { return step.raised ? flag : kFlagsNoError; };
    return bit(s_UserModal, kFlagsUserModal) | bit(s_SessionData, kFlagsNeedSessionData) |
           bit(s_PlayerData, kFlagsNeedPlayerData) | bit(s_ChannelTest, kFlagsTransactionManager) |
           bit(s_Move, kFlagsMovingSave);
}

void GameLoader::reestablishSession() {
    s_SessionData.raise();
}

void GameLoader::forceReload() {
    reestablishSession();
    setNeedPlayerData();
}

void GameLoader::forceReloadWithModal(const std::string& /*titleKey*/, const std::string& descKey) {
    setUserModal(descKey);
    setNeedPlayerData();
}

void GameLoader::reestablishSessionWithModal(const std::string& /*titleKey*/, const std::string& descKey) {
    setUserModal(descKey);
    reestablishSession();
}

void GameLoader::reestablishSessionAndReloadWithModal(const std::string& titleKey, const std::string& descKey) {
    reestablishSessionWithModal(titleKey, descKey);
    if (!Player::player) return;
    noteTheServerChangedTheSave();
    setNeedPlayerData();
}

void GameLoader::transactionErrorWithModal(const std::string& /*titleKey*/, const std::string& descKey) {
    setUserModal(descKey);
    s_ChannelTest.raise();
}

void GameLoader::moveToAnotherSave(Callback<void()> sendTheMove) {
    s_Move.raise();
    s_SendTheMove = std::move(sendTheMove);
    s_MovingFrom = 0;
    // Without the frame driver nothing of the game runs meanwhile, and nothing would serve the move: the save's last
    // changes go in the move's own batch.
    if (s_Inited) return;
    SaveDataManager::exec();
    queueTheMove();
    TransactionManager::flush();
}

void GameLoader::onMoveAnswered(bool moved) {
    finishTheMove();
    if (!moved) return;
    // The move made this session stale: what the save that was left queues since must not go with it.
    TransactionManager::awaitNewSession();
    forceReload();
}

void GameLoader::idleForever() {
    Application::current().nativeStage().removeEventListener(Event::ENTER_FRAME, &update);
    if (s_Game) s_Game->updateDisplay();
    HudManager::update();
}

}  // namespace driftkin
