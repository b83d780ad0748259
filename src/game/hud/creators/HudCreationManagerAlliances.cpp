#include "engine/objects/Tile.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceInfoDialog.h"
#include "game/hud/dialog/alliances/BrowseMascotsDialog.h"
#include "game/hud/dialog/alliances/CreateJoinMessageDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/buildings/BuildingDataVO.h"

namespace driftkin {
namespace {

constexpr char kCommTower[] = "comm tower";

/// Points the player at the comm tower that still waits for its repair.
void selectBrokenCommTower() {
    const auto game = Game::getInstance();
    if (!Player::player || !game || !game->m_MainHud) return;
    for (const Ref<Tile>& tower : Player::player->getBuildingTiles(kCommTower)) {
        const auto data = tower->buildingData();
        if (data && data->upgrade() == 0) return game->m_MainHud->targetTile(*tower);
    }
}

}  // namespace

Ref<Dialog> HudCreationManager::allianceDialog(int viewAllianceId) {
    if (!AllianceManager::getAlliancesUnlocked()) {
        if (!DialogManager::hasDialog()) selectBrokenCommTower();
        openNotice("alliance", "alliances_locked");
        return nullptr;
    }
    for (const auto& queued : DialogManager::queuedDialogs()) {
        if (const auto open = refCast<AllianceDialog>(queued); open && !open->isClosed()) {
            open->viewAllianceById(viewAllianceId);
            open->updateDisplay();
            return open;
        }
    }
    const Ref<AllianceDialog> dialog = openDialog<AllianceDialog>(viewAllianceId);
    AllianceManager::noteAllianceDialog(dialog);
    return dialog;
}

Ref<Dialog> HudCreationManager::allianceInfoDialog(const std::string& title, const std::string& info) {
    return unshiftDialog<AllianceInfoDialog>(title, info);
}

Ref<Dialog> HudCreationManager::createJoinMessage(TextInputCallback callback) {
    return openDialog<CreateJoinMessageDialog>(std::move(callback));
}

Ref<Dialog> HudCreationManager::mascotSelectionDialog() {
    return unshiftDialog<BrowseMascotsDialog>();
}

Ref<Dialog> HudCreationManager::challengeAnnounceDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::beginChallengeDialog(const std::string&, const std::string&, ChallengeStateVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeInfoDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeMapInfoDialog(const std::string&, const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::teamChallengeSelectDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeHud(ChallengeStateVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengePlanetInfoDialog(ChallengePlanet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::occPreBattleDialog(ChallengePlanet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::endAllianceChallengeBattleDialog(ConfirmationCallback, Battle&, EndBattleItemsVO&,
                                                                 ChallengePlanet&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::currentChallengeStandingsDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeResultsAllianceDialog(ChallengeStateVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::challengeResultsPersonalDialog(ChallengeStateVO&, std::int64_t) {
    return notAvailable();
}

}  // namespace driftkin
