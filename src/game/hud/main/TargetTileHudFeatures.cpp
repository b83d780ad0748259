// The bar's buttons that open a feature housed in a building.

#include "engine/objects/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {

namespace {

// Both arguments are localization keys, not finished text. The dialog receives what
// LocalizationManager returns for them.
void showInfo(const char* title, const char* info) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(info));
}

}  // namespace

// The tile comes from the clicked button through tileOf. When that yields none, the click does
// nothing, since the dialog takes a reference and a null Ref must not be dereferenced.
void TargetTileHud::onInfoClick(ButtonMouseEvent& event) {
    if (const Ref<Tile> tile = tileOf(event)) HudCreationManager::tileInfoDialog(*tile);
}

void TargetTileHud::onCraftItemsClick(ButtonMouseEvent& event) {
    if (const Ref<Tile> tile = tileOf(event)) HudCreationManager::craftItemsDialog(*tile);
}

void TargetTileHud::onCreatePartyClick(ButtonMouseEvent&) {
    HudCreationManager::spaceshipDialog(0, true);
}

void TargetTileHud::onRuneClick(ButtonMouseEvent&) {
    HudCreationManager::runesInventoryDialog();
}

void TargetTileHud::onAllianceClick(ButtonMouseEvent&) {
    AllianceManager::displayAllianceUI();
}

void TargetTileHud::onChallengeShopClick(ButtonMouseEvent&) {
    // The tab is looked up at the moment of the click. If the store has no tab under that ID, the
    // click has no effect.
    if (const auto tab = StoreManager::getStoreTabByID(StoreManager::s_ChallengeStoreID))
        HudCreationManager::storeDialog(*tab);
}

void TargetTileHud::onAllianceChallengeRegisterClick(ButtonMouseEvent&) {
    HudCreationManager::confirmationDialogSimple(
        [](DialogResult result) { AllianceManager::registerForChallenge(result); },
        {.title = LocalizationManager::msg("alliance_register_title"),
         .info = LocalizationManager::msg("alliance_register_info")});
}

void TargetTileHud::onAllianceChallengeDeregisterClick(ButtonMouseEvent&) {
    HudCreationManager::confirmationDialogSimple(
        [](DialogResult result) { AllianceManager::deregisterFromChallenge(result); },
        {.title = LocalizationManager::msg("alliance_deregister_title"),
         .info = LocalizationManager::msg("alliance_deregister_info")});
}

void TargetTileHud::onAllianceChallengePlayClick(ButtonMouseEvent&) {
    // The order of the guards matters: pets are asked for only once the alliance is known to be in
    // a challenge, and the map opens only once pets have been set. The cast to void lets the call
    // stand in a return statement of a void method.
    if (!AllianceManager::isInAllianceChallenge()) return;
    if (!AllianceManager::hasSetChallengePets()) return void(HudCreationManager::teamChallengeSelectDialog());
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
}

void TargetTileHud::onAllianceChallengeResultsClick(ButtonMouseEvent&) {
    const auto state = AllianceManager::getChallengeState();
    // With no challenge state there are no results to show, so the bar is built again instead of
    // opening a dialog.
    if (!state) return rebuild();
    const auto player = Player::getInstance();
    // Without a player the lookup uses -1. A missing entry and an entry with 0 points both lead to
    // the alliance results; an entry with 1 point or more opens the personal ones.
    const std::int64_t playerId = player ? player->playerID : -1;
    const auto entry = state->getChallengePlayer(playerId);
    if (entry && entry->getPoints() > 0) {
        HudCreationManager::challengeResultsPersonalDialog(*state, playerId);
    } else {
        HudCreationManager::challengeResultsAllianceDialog(*state);
    }
}

void TargetTileHud::onArenaClick(ButtonMouseEvent&) {
    HudCreationManager::tournamentDialog();
}

void TargetTileHud::onCraftTalismansClick(ButtonMouseEvent&) {
    // The list is tested first so that the dialog is not opened with nothing in it; the player
    // gets an explanation instead.
    if (TalismanManager::getOwnedRecipes().empty())
        return showInfo("recipe_cant_dialog_title", "recipe_cant_dialog_info");
    HudCreationManager::craftTalismansDialog();
}

void TargetTileHud::onEquipTalismansClick(ButtonMouseEvent&) {
    if (TalismanManager::getEquipableTalismans().empty())
        return showInfo("talisman_cant_dialog_title", "talisman_cant_equip_info");
    HudCreationManager::talismanEquipDialog();
}

void TargetTileHud::onModifyTalismansClick(ButtonMouseEvent&) {
    if (!TalismanManager::hasModifiableTalismans())
        return showInfo("talisman_cant_dialog_title", "talisman_cant_modify_info");
    HudCreationManager::talismanModifyDialog();
}

}  // namespace driftkin
