/*
 * Plays recorded battles again from the logs. The log entry is read into a record, the players'
 * names come from the same entry, and both log methods end in startBattleReplay, which refuses a
 * second battle or an outdated record before it changes any state. Only then does a BattleReplay
 * take the m_Battle slot and the game enter the pre-battle mode, as it does for a live battle.
 */
#include "engine/display/Display.h"
#include "game/Debug.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReplay.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoVO.h"

namespace driftkin {
namespace {

constexpr char kBattleAlreadyRunning[] = "There is already a battle going on, you cant start another";
/// The log records of alliance challenge battles, which keep their background.
constexpr int kChallengeLogRecord = 3;

// An entry without info for a player gives an empty name.
std::string nameOf(const Ref<PlayerInfoVO>& info) {
    return info ? info->m_Name : std::string();
}

/// The background of the record, else the default one.
Ref<StartBattleOptionsVO> challengeReplayOptions(const BattleRecordData& record) {
    // An id of 0 asks for no lookup, and a lookup that finds nothing leaves the reference null, so
    // both cases reach the default. If there is no default either, the options come back without a
    // background.
    Ref<BattleBackgroundVO> background;
    if (record.m_BackgroundId != 0) background = CampaignManager::getBattleBackground(record.m_BackgroundId);
    if (!background) background = CampaignManager::getDefaultBattleBackground();
    const auto options = make<StartBattleOptionsVO>();
    if (background) options->m_BackgroundFilenameTagVO = background->m_FilenameTagVO;
    return options;
}

}  // namespace

void Game::startBattleReplayFromLog(const BattleLogRecordVO& logRecord, Callback<void()> callback) {
    const Ref<BattleRecordData> record = BattleRecordData::toRecord(logRecord.m_AttackRecord);
    if (!record) {
        Debug::error(fmt::format("the record of battle {} cannot be read, and is not replayed", logRecord.m_Id));
        return;
    }
    // Null is a valid choice here: startBattleReplay then builds options with the PvP background.
    const auto options = logRecord.m_Type == kChallengeLogRecord ? challengeReplayOptions(*record) : nullptr;
    startBattleReplayFromTournamentLog(nameOf(logRecord.m_AttackerPlayerInfo), nameOf(logRecord.m_DefenderPlayerInfo),
                                       *record, std::move(callback), options);
}

void Game::startBattleReplayFromTournamentLog(const std::string& attackerName, const std::string& defenderName,
                                              BattleRecordData& record, Callback<void()> callback,
                                              const Ref<StartBattleOptionsVO>& options) {
    // startBattleReplay returns nothing, so success is read from m_Battle going from null to set.
    // Without this check, a refused replay would put its names on the battle that is already
    // running.
    const bool battleBefore = m_Battle != nullptr;
    startBattleReplay(record, std::move(callback), options);
    if (!battleBefore && m_Battle) m_Battle->setPlayersNames(attackerName, defenderName);
}

void Game::startBattleReplay(BattleRecordData& record, Callback<void()> callback,
                             const Ref<StartBattleOptionsVO>& options) {
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        return;
    }
    // Like the refusal above, this one drops the callback without calling it.
    if (!record.validVersion()) {
        Debug::error("trying to play a battle with an out of date version");
        return;
    }
    AllianceManager::hideChallengeMapWithoutTransition();
    startBattleMusic(false);
    Ref<StartBattleOptionsVO> replayOptions = options;
    if (!replayOptions) {
        replayOptions = make<StartBattleOptionsVO>();
        if (const auto background = CampaignManager::getPvpBattleBackground())
            replayOptions->m_BackgroundFilenameTagVO = background->m_FilenameTagVO;
    }
    const auto replay = make<BattleReplay>(record, replayOptions);
    m_Battle = replay;
    m_BattleResultsGranted = false;
    InputManager::blockAllGpuInput(*this);
    if (m_Display) m_Display->addLayer(replay, Display::LAYER_BATTLE);
    setGameMode(GAME_MODE_PRE_BATTLE);
    m_BattleEndCallback = std::move(callback);
}

}  // namespace driftkin
