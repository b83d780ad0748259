/*
 * Shows an opponent's party and leads the player into a battle. A tap on the battle button checks
 * attacks and tokens locally, then asks the manager; a positive reply opens the party editor, and
 * when that closes the opponent passes to the pre-battle dialog. Until then this card holds the
 * opponent in m_Enemy and must clean it up if it closes early. Members that are handed on or
 * closed are emptied with std::exchange first, so later steps and cleanupInternal do not handle
 * them twice.
 */
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"

#include "engine/objects/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/player/Player.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

constexpr char kEnemyPrefix[] = "enemy";
constexpr char kTier[] = "tier";
constexpr char kTierImage[] = "tier_image";

}  // namespace

TournamentMultiplayerInfoDialog::TournamentMultiplayerInfoDialog(TournamentPlayer& playerInfo, Player& player,
                                                                 TournamentPool& pool)
    : Dialog(kSymbol, kFlags), m_EnemyInfo(&playerInfo), m_Enemy(&player), m_Pool(&pool) {}

void TournamentMultiplayerInfoDialog::start() {
    Dialog::start();
    bindButton(kBattleButton, &TournamentMultiplayerInfoDialog::onBattleNow);
}

void TournamentMultiplayerInfoDialog::initVariablesInternal() {
    Dialog::initVariablesInternal();
    // Fetched once and kept in m_EnemyParty, which holds the pets until cleanup.
    m_EnemyParty = MPTournamentManager::getPartyAsArray(*m_Enemy, m_Pool->m_Id);
    for (int slot = 0; slot < kPartySlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        // All six slots are published. A party of four fills "enemy0" to "enemy3", and "enemy4"
        // and "enemy5" get null.
        const Ref<Pet> pet = index < m_EnemyParty.size() ? m_EnemyParty[index] : nullptr;
        addVariable(pet, kValuePet, kEnemyPrefix + std::to_string(slot));
    }
    if (const auto tier = findChild<HudText>(kTier))
        tier->setText(LocalizationManager::msg("tournaments_tier_" + std::to_string(m_Pool->m_Tier)));
    addVariable(m_EnemyInfo, kValuePlayer);
}

void TournamentMultiplayerInfoDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    // The pictures are set after initialisation because TournamentImages goes to its "none" frame
    // in its own initVariablesInternal, which would wipe a picture set earlier.
    for (const char* side : {"leftSymbol", "rightSymbol"})
        if (const auto image = findChild<TournamentImages>(side)) image->setRarity(m_Pool->m_RarityId);
    if (const auto image = findChild<TournamentImages>(kTierImage))
        image->setCupImage(MPTournamentManager::getCup(*m_Pool));
}

void TournamentMultiplayerInfoDialog::onBattleNow() {
    const Ref<TournamentPlayer>& own = m_Pool ? m_Pool->m_Player : nullptr;
    // m_Enemy is null once the opponent has been handed over or released, so a late tap does
    // nothing.
    if (!own || !m_Enemy) return;
    // The player's own attacks are checked first, then the opponent's tokens. Either failure shows
    // a message and closes the card before any request is sent.
    if (own->getAttacks() <= 0) {
        HudCreationManager::errorDialog(LocalizationManager::msg("mptournaments_not_enough_attacks"));
        close();
        return;
    }
    if (m_EnemyInfo->getTokens() <= 0) {
        HudCreationManager::errorDialog(LocalizationManager::msg("mptournaments_player_no_tokens"));
        close();
        return;
    }
    // Kept in a member so that either the reply or cleanupInternal can close it.
    m_Loading = HudCreationManager::courtesyLoadingDialog();
    MPTournamentManager::canBattlePlayer(completion(this, &TournamentMultiplayerInfoDialog::onCanBattle),
                                         m_EnemyInfo->m_PlayerId, m_Pool->m_PoolId);
}

void TournamentMultiplayerInfoDialog::onCanBattle(const Value& reply) {
    const Value answer = reply[1];
    // Stored on the manager ahead of the checks below, so both values are updated whatever the
    // answer says.
    MPTournamentManager::s_WinElo = answer["win_elo"].asInt();
    MPTournamentManager::s_LoseElo = answer["lose_elo"].asInt();
    if (const Ref<Dialog> loading = std::exchange(m_Loading, nullptr)) loading->close();
    // The reply can arrive after the card was closed; the loading dialog is still dealt with, but
    // no editor is opened.
    if (isClosed()) return;
    if (!answer["success"].asBool()) {
        HudCreationManager::infoDialog(LocalizationManager::msg("check_pvp_attacked_title"),
                                       LocalizationManager::msg("check_pvp_attacked_text"));
        return;
    }
    // The editor receives this card as tournamentDialogInfo, through which it can call
    // cancelLoadoutForMPBattle.
    m_PartyEditor = HudCreationManager::spaceshipDialog(
        Player::kPartyIdTournament, false,
        {.tournamentPlayer = m_EnemyInfo, .tournamentDialogInfo = this, .tournamentEvent = m_Pool});
    if (m_PartyEditor)
        m_PartyEditor->addEventListener(kEventTypeClose, this, &TournamentMultiplayerInfoDialog::onPartyEditorClosed);
}

// Forgets the editor and detaches from its close event without closing it. A second call finds
// m_PartyEditor null and does nothing.
void TournamentMultiplayerInfoDialog::stopListening() {
    if (const Ref<Dialog> editor = std::exchange(m_PartyEditor, nullptr))
        editor->removeEventListener(kEventTypeClose, this, &TournamentMultiplayerInfoDialog::onPartyEditorClosed);
}

// An editor that closes while the card still listens means the battle goes ahead.
void TournamentMultiplayerInfoDialog::onPartyEditorClosed() {
    stopListening();
    // From here on the pre-battle dialog owns the opponent, and releases it.
    if (const Ref<Player> enemy = std::exchange(m_Enemy, nullptr))
        HudCreationManager::mpPreBattleDialog(*enemy, *m_EnemyInfo, *m_Pool);
    close();
}

void TournamentMultiplayerInfoDialog::cancelLoadoutForMPBattle() {
    // Must come first: with the listener still attached, the editor's closing would run
    // onPartyEditorClosed and carry on towards the battle.
    stopListening();
    // The opponent goes, and so does the card that would fight it: the row loads it again when tapped.
    releaseEnemy();
    close();
}

// Cleans the opponent up at most once, and not at all after onPartyEditorClosed has taken it out
// of m_Enemy.
void TournamentMultiplayerInfoDialog::releaseEnemy() {
    if (const Ref<Player> enemy = std::exchange(m_Enemy, nullptr)) enemy->cleanup();
}

void TournamentMultiplayerInfoDialog::cleanupInternal() {
    for (int slot = 0; slot < kPartySlots; ++slot) removeVariable(kValuePet, kEnemyPrefix + std::to_string(slot));
    removeVariable(kValuePlayer);
    // Copied because stopListening empties m_PartyEditor. The listener has to go before the editor
    // is closed here, or its close event would open the pre-battle dialog during cleanup.
    const Ref<Dialog> editor = m_PartyEditor;
    stopListening();
    if (editor && !editor->isClosed()) editor->close();
    if (const Ref<Dialog> loading = std::exchange(m_Loading, nullptr)) loading->close();
    m_EnemyParty.clear();
    // A card closed before it handed the opponent over lets it go.
    releaseEnemy();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
