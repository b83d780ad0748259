/*
 * Creates the dialogs for alliances and their challenges and hands them to the dialog queue.
 * Nearly all the creators just forward their arguments through openDialog or unshiftDialog and
 * return the new dialog. allianceDialog is the exception: it can refuse with a notice, reuse a
 * dialog that is already queued, or make a new one and report it to AllianceManager.
 */
#include "engine/objects/Tile.h"
#include "game/challenge/ChallengeHud.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceInfoDialog.h"
#include "game/hud/dialog/alliances/BrowseMascotsDialog.h"
#include "game/hud/dialog/alliances/ChallengeNotices.h"
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"
#include "game/hud/dialog/alliances/ChallengeResults.h"
#include "game/hud/dialog/alliances/ChallengeStandings.h"
#include "game/hud/dialog/alliances/CreateJoinMessageDialog.h"
#include "game/hud/dialog/alliances/TeamChallengeSelectDialog.h"
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

constexpr char kCommTower[] = "comm tower";

/// Points the player at a comm tower whose repair, which unlocks alliances, can start now.
void selectRepairableCommTower() {
    // Does nothing unless the player, the game and its main HUD all exist, and a tower is returned
    // for upgrading to level 1.
    const auto game = Game::getInstance();
    if (!Player::player || !game || !game->m_MainHud) return;
    if (const Ref<Tile> tower = Player::player->getBuildingToUpgrade(kCommTower, 1))
        game->m_MainHud->targetTile(*tower);
}

}  // namespace

// Returns null while alliances are locked, so callers must not rely on getting a dialog.
Ref<Dialog> HudCreationManager::allianceDialog(int viewAllianceId) {
    if (!AllianceManager::getAlliancesUnlocked()) {
        // Tested before openNotice, which would itself add a dialog. If one is already there, the
        // player's view is not moved to the tower behind it.
        if (!DialogManager::hasDialog()) selectRepairableCommTower();
        openNotice("alliance", "alliances_locked");
        return nullptr;
    }
    for (const auto& queued : DialogManager::queuedDialogs()) {
        // A dialog that is closed but still in the queue is skipped, since showing an alliance in
        // it would reach nobody. An open one is switched to the requested alliance and redrawn, so
        // a second request does not stack another.
        if (const auto open = refCast<AllianceDialog>(queued); open && !open->isClosed()) {
            open->viewAllianceById(viewAllianceId);
            open->updateDisplay();
            return open;
        }
    }
    const Ref<AllianceDialog> dialog = openDialog<AllianceDialog>(viewAllianceId);
    // Reported only for a newly made dialog; the reused one went through here when it was created.
    AllianceManager::noteAllianceDialog(dialog);
    return dialog;
}

Ref<Dialog> HudCreationManager::allianceInfoDialog(const std::string& title, const std::string& info) {
    return unshiftDialog<AllianceInfoDialog>(title, info);
}

Ref<Dialog> HudCreationManager::createJoinMessage(TextInputCallback callback) {
    // The callback is moved along the whole way, so this function's parameter must not be used
    // afterwards.
    return openDialog<CreateJoinMessageDialog>(std::move(callback));
}

Ref<Dialog> HudCreationManager::mascotSelectionDialog() {
    return unshiftDialog<BrowseMascotsDialog>();
}

Ref<Dialog> HudCreationManager::challengeAnnounceDialog() {
    return openDialog<ChallengeAnnounceDialog>();
}

Ref<Dialog> HudCreationManager::beginChallengeDialog(const std::string& title, const std::string& info,
                                                     ChallengeStateVO& challenge) {
    // The two arguments are text keys, translated here before the dialog is made. The info
    // creators below pass their strings on as they come, so any lookup is left to those dialogs.
    return openDialog<BeginChallengeDialog>(LocalizationManager::msg(title), LocalizationManager::msg(info), challenge);
}

Ref<Dialog> HudCreationManager::challengeInfoDialog(const std::string& title, const std::string& info) {
    return openDialog<ChallengeInfoDialog>(title, info);
}

Ref<Dialog> HudCreationManager::challengeMapInfoDialog(const std::string& title, const std::string& info) {
    return openDialog<ChallengeMapInfoDialog>(title, info);
}

Ref<Dialog> HudCreationManager::teamChallengeSelectDialog() {
    return unshiftDialog<TeamChallengeSelectDialog>();
}

Ref<Dialog> HudCreationManager::challengeHud(ChallengeStateVO& challengeState) {
    // The challenge HUD goes through the same queue as the dialogs, so it takes its turn among
    // them.
    return openDialog<ChallengeHud>(challengeState);
}

Ref<Dialog> HudCreationManager::challengePlanetInfoDialog(ChallengePlanet& challengePlanet) {
    // The planet travels as a reference through openDialog, which makes no copy of its own.
    return openDialog<ChallengePlanetInfoDialog>(challengePlanet);
}

Ref<Dialog> HudCreationManager::occPreBattleDialog(ChallengePlanet& planet) {
    return openDialog<OccPreBattleDialog>(planet);
}

Ref<Dialog> HudCreationManager::endAllianceChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                                 EndBattleItemsVO& rewards,
                                                                 ChallengePlanet& challengePlanet) {
    // Only the callback is moved; battle, rewards and planet are forwarded as references to the
    // caller's objects.
    return unshiftDialog<EndAllianceChallengeBattleDialog>(std::move(callback), battle, rewards, challengePlanet);
}

Ref<Dialog> HudCreationManager::currentChallengeStandingsDialog() {
    return openDialog<CurrentChallengeStandingsDialog>();
}

Ref<Dialog> HudCreationManager::challengeResultsAllianceDialog(ChallengeStateVO& challengeState) {
    return openDialog<ChallengeResultsAllianceDialog>(challengeState);
}

Ref<Dialog> HudCreationManager::challengeResultsPersonalDialog(ChallengeStateVO& challengeState,
                                                               std::int64_t playerId) {
    // The player id selects whose results are shown, where the alliance variant needs only the
    // challenge state.
    return openDialog<ChallengeResultsPersonalDialog>(challengeState, playerId);
}

}  // namespace driftkin
