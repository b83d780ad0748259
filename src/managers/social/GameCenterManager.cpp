#include "managers/social/GameCenterManager.h"

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/telemetry/StatsManager.h"
#include "platform/codec/Md5.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeAlert.h"
#include "wire/Crc.h"

namespace driftkin {
namespace {

constexpr int kBindingRequest = 1;
constexpr int kAnswerAccept = 1;
/// The ids of the account's achievements, by the place of their mission. Accounts store these ids, so they stay as
/// they are; the text of each names what its mission asks, which is what wins it.
constexpr std::array<const char*, 11> s_AchievementIds = {
    "achievement_first_beast",  "achievement_first_egg",      "achievement_first_battle",  "achievement_first_raid",
    "achievement_first_planet", "achievement_first_breed",    "achievement_first_fuse",    "achievement_first_evolve",
    "achievement_first_trial",  "achievement_first_alliance", "achievement_first_talisman"};

Ref<GameServices> s_Services;
std::string s_ServicesPlayerId;
std::optional<std::string> s_ServicesPlayerName;
std::uint32_t s_LoginPlayerIdCrc = 0;
std::uint32_t s_LoginPlayerIdOldCrc = 0;
std::string s_LoginPlayerIdMd5;
std::string s_LoginProof;
bool s_AuthSuccessInProgress = false;
/// The number of the account check whose answer is awaited; 0 when none is. A batch that the server refuses whole
/// (the session made stale) takes the check with it, and its answer never comes: the reload of the player's data that
/// follows asks again, and only the latest check's answer counts.
int s_CheckAwaited = 0;
int s_LastCheck = 0;
bool s_HasPromptedConflict = false;
bool s_Listening = false;
/// Waits for the answer of a sign-in that the player asked for.
Callback<void(bool)> s_SignInAnswer;

std::uint32_t& keptCrc() {
    return Globals::s_GameCenterPlayerIdHashCrc;
}

std::string& keptMd5() {
    return Globals::s_GameCenterPlayerIdHashMd5;
}

void onReassocByPlatformId(const Value& reply) {
    if (reply.size() < 2) {
        GameLoader::onMoveAnswered(false);
        return Debug::error("The game-services account could not be moved to another save.");
    }
    StatsManager::event("gameCenterAssociate");
    GameLoader::onMoveAnswered(true);
}

void onUpdatePlatformPlayerId(const Value& reply) {
    Debug::log(reply[1].asInt() == 1 ? "The game-services account was bound to this save."
                                     : "The game-services account was not bound to this save.");
}

void onAcceptPlatformId(int answer) {
    if (answer == kAnswerAccept) {
        if (const Ref<Game> game = Game::getInstance()) game->resetLoadingProgress();
        HudCreationManager::showLoadingScreen();
        HudManager::update();
        // The save of another player is handed over only with the proof that this device is signed in to its account.
        // The save that is left has its last changes stored first (see `GameLoader::moveToAnotherSave`).
        GameLoader::moveToAnotherSave(
            [crc = s_LoginPlayerIdCrc, oldCrc = s_LoginPlayerIdOldCrc, md5 = s_LoginPlayerIdMd5, proof = s_LoginProof] {
                TransactionManager::queue("reassocGameCenterId", &onReassocByPlatformId, kBindingRequest,
                                          Globals::getUuidCrc(), crc, oldCrc, md5, proof);
            });
    }
    s_AuthSuccessInProgress = false;
}

void onAcceptSavePlatformIdToServer(int answer) {
    if (answer == kAnswerAccept) {
        keptCrc() = s_LoginPlayerIdCrc;
        keptMd5() = s_LoginPlayerIdMd5;
        TransactionManager::queue("updatePlatformId", &onUpdatePlatformPlayerId, kBindingRequest, s_LoginPlayerIdCrc,
                                  s_LoginPlayerIdMd5, s_LoginProof);
        TransactionManager::flush();
    }
    s_AuthSuccessInProgress = false;
}

void onGetPlayerIdFromPlatformId(const Value& reply) {
    // An error reply carries no rows; it is no answer, and the check may run again with the next sign-in.
    if (reply.size() < 2) {
        s_AuthSuccessInProgress = false;
        return;
    }
    const Value first = reply[1][0];
    const std::uint32_t playerId = first["playerId"].asUint();
    const std::uint32_t version = first["version"].asUint();
    const std::uint32_t expectedCrc = version == 0 ? s_LoginPlayerIdOldCrc : s_LoginPlayerIdCrc;
    const bool matches = keptCrc() == expectedCrc && (keptMd5().empty() || keptMd5() == s_LoginPlayerIdMd5);
    if (playerId == 0) {
        if (keptCrc() == 0 && keptMd5().empty()) return onAcceptSavePlatformIdToServer(kAnswerAccept);
        if (keptCrc() != 0) {
            GameLoader::moveToAnotherSave(
                [] { TransactionManager::queue("newPlayerId", &onReassocByPlatformId, Globals::getUuidCrc()); });
        }
        s_AuthSuccessInProgress = false;
        return;
    }
    // The account is this save's own: the check is over, and the next sign-in is checked again.
    if (matches) {
        s_AuthSuccessInProgress = false;
        return;
    }
    if (keptCrc() != 0) return onAcceptPlatformId(kAnswerAccept);
    if (!std::exchange(s_HasPromptedConflict, true)) {
        HudCreationManager::confirmationDialogSelectWhichGameCenterSave(
            [](DialogResult answer) { onAcceptPlatformId(static_cast<int>(answer)); },
            {.title = LocalizationManager::msg("game_center_conflict"),
             .info = LocalizationManager::msg("game_center_conflict_info")});
    }
}

void askForTheAccountsPlayer() {
    s_CheckAwaited = ++s_LastCheck;
    TransactionManager::queue(
        "getPlayerIdFromPlatformId",
        [check = s_CheckAwaited](const Value& reply) {
            if (check != s_CheckAwaited) return;
            s_CheckAwaited = 0;
            onGetPlayerIdFromPlatformId(reply);
        },
        s_LoginPlayerIdCrc, s_LoginPlayerIdOldCrc, s_LoginPlayerIdMd5);
}

void onSignedIn() {
    if (s_AuthSuccessInProgress || !s_Services) return;
    s_ServicesPlayerId = s_Services->playerId();
    s_ServicesPlayerName = s_Services->playerName();
    s_LoginProof = s_Services->signInProof();
    s_LoginPlayerIdCrc = Crc::crc(s_ServicesPlayerId);
    s_LoginPlayerIdOldCrc = Crc::oldCrc(s_ServicesPlayerId);
    s_LoginPlayerIdMd5 = md5Hex(s_ServicesPlayerId);
    s_AuthSuccessInProgress = true;
    askForTheAccountsPlayer();
}

void onSignInFail(int errorId, const std::string& reason) {
    Debug::log(fmt::format("Game-services sign-in failed: {} {}", errorId, reason));
}

void onAskedSignIn() {
    if (auto answer = std::exchange(s_SignInAnswer, nullptr)) answer(true);
}

void onAskedSignInFail(int, const std::string&) {
    if (auto answer = std::exchange(s_SignInAnswer, nullptr)) answer(false);
}

void stopWaitingForSignIn() {
    if (!s_Services) return;
    s_Services->signedIn.remove(&onAskedSignIn);
    s_Services->signInFailed.remove(&onAskedSignInFail);
}

}  // namespace

void GameCenterManager::init() {
    s_CanViewGameCenter = GameServices::isSupported();
    if (s_CanViewGameCenter) s_Services = make<GameServices>();
}

void GameCenterManager::onGameLoadComplete() {
    if (!s_Services || std::exchange(s_Listening, true)) return;
    s_Services->signedIn.add(&onSignedIn);
    s_Services->signInFailed.add(&onSignInFail);
    s_Services->achievementUnlocked.add(&GameCenterManager::onUnlockAchieveSuccess);
    s_Services->achievementFailed.add(&GameCenterManager::onUnlockAchieveFail);
    s_Services->signIn();
}

void GameCenterManager::onPlayerDataReload() {
    // The sign-in stays checked against the save that the session now plays, whichever that is.
    if (s_CheckAwaited != 0) askForTheAccountsPlayer();
}

std::string GameCenterManager::getPlayerName() {
    return s_ServicesPlayerName.value_or("");
}

void GameCenterManager::reportAchievementUnlocked(int achievementIndex) {
    if (achievementIndex < 0 || achievementIndex >= std::ssize(s_AchievementIds)) return;
    const char* id = s_AchievementIds[achievementIndex];
    Debug::log(fmt::format("Reporting achievement {}: {}", achievementIndex, id));
    if (s_Services) s_Services->unlockAchievement(id);
}

void GameCenterManager::onUnlockAchieveSuccess(const std::string& achievementId) {
    Debug::log("Achievement unlocked: " + achievementId);
}

void GameCenterManager::onUnlockAchieveFail(const std::string& reason) {
    Debug::log("Achievement not unlocked: " + reason);
}

bool GameCenterManager::isSignedIn() {
    return s_Services && s_Services->isSignedIn();
}

void GameCenterManager::signIn(Callback<void(bool)> onAnswer) {
    if (!s_Services) return onAnswer(false);
    stopWaitingForSignIn();
    s_SignInAnswer = [onAnswer = std::move(onAnswer)](bool signedIn) {
        stopWaitingForSignIn();
        onAnswer(signedIn);
    };
    s_Services->signedIn.add(&onAskedSignIn);
    s_Services->signInFailed.add(&onAskedSignInFail);
    s_Services->signIn();
}

void GameCenterManager::showAchievements() {
    if (!isSignedIn()) return;
    const std::vector<std::string> unlocked = GameServices::unlockedAchievements();
    // Each line says in words whether the achievement is won, and the first line how many are.
    std::string lines;
    int won = 0;
    for (const char* id : s_AchievementIds) {
        const bool has = std::ranges::find(unlocked, id) != unlocked.end();
        won += has ? 1 : 0;
        lines += LocalizationManager::msg(has ? "achievement_unlocked" : "achievement_locked",
                                          {LocalizationManager::msg(id)}) +
                 "\n";
    }
    const std::string total =
        LocalizationManager::msg("achievements_unlocked_count", {won, static_cast<int>(std::ssize(s_AchievementIds))});
    NativeAlert::show({.title = LocalizationManager::msg("achievements_title"), .message = total + "\n\n" + lines});
}

}  // namespace driftkin
