#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/raids/PvpManager.h"

namespace driftkin {
namespace {

/// The players of a report are being fetched.
bool s_ReportPending = false;

}  // namespace

/// A raid whose game closed during the battle was counted as lost when the player's data loaded again, or when the
/// server took that loss; the player learns of it once, with the medals that it cost. The raid of an older save,
/// which marks no device, was counted by the load at once; the others, by the server (`PvpManager::tellOfRaidLosses`).
void Game::tellOfUnfinishedRaid() {
    Player& player = *Player::player;
    if (player.m_UnfinishedRaidMedalsLost >= 0) {
        HudCreationManager::infoDialog(
            LocalizationManager::msg("raid_unfinished_title"),
            LocalizationManager::msg("raid_unfinished_info", {std::to_string(player.m_UnfinishedRaidMedalsLost)}));
        player.m_UnfinishedRaidMedalsLost = -1;
    }
    PvpManager::tellOfRaidLosses();
}

void Game::showOfflinePvpLog() {
    Player& player = *Player::player;
    tellOfUnfinishedRaid();
    player.m_UnseenReplaysCount = 0;
    if (player.m_LastLoggedInTime == 0) return;
    const PvpManager::Records records = PvpManager::getBattleRecordsAfterTime(player.m_LastLoggedInTime);
    if (records.empty()) return;
    player.m_UnseenReplaysCount = static_cast<int>(records.size());
    // While the players of an earlier report are still being fetched, this one is dropped.
    if (s_ReportPending) return;
    s_ReportPending = true;
    PvpManager::loadReplayPlayerInfo(records, [records] {
        s_ReportPending = false;
        HudCreationManager::loginBattleReportDialog(records);
    });
}

void Game::handleBattleLogUpdate() {
    removeEventListener(kEventBattleLogUpdateComplete, this, &Game::handleBattleLogUpdate);
    showOfflinePvpLog();
}

int Game::getCampaignBattleFuelCost() const {
    return m_CurrentCampaignTag ? m_CurrentCampaignTag->getBattleFuelCost() : -1;
}

}  // namespace driftkin
