/*
 * Prepares the dialogs shown before a fight against another player's party or for a challenge
 * planet. The shared base binds both parties to the slots, hands them to the two portrait strips
 * and slides these in once the dialog is complete. The derived dialogs supply the player's own
 * party and the extra variables, and decide what start and cancel do. The tournament dialog
 * charges the attack and waits for the reply before a battle begins, while the challenge dialog
 * checks the fuel and starts at once. Their cleanups remove their own variables, then call the
 * base.
 */
#include "game/hud/dialog/battle/PlayerPreBattleDialogs.h"

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "game/Debug.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

constexpr char kChallengeTitle[] = "challenge_occupation_title";
constexpr char kNoFuel[] = "challenge_insufficient_fuel";

template <class T>
std::vector<Ref<Monster>> asMonsters(const std::vector<Ref<T>>& beasts) {
    // A vector of Ref<T> does not convert to a vector of Ref<Monster>, so the elements are
    // converted one by one into a new list that refers to the same beasts.
    return {beasts.begin(), beasts.end()};
}

}  // namespace

// ---- Both dialogs ----

void PlayerPreBattleDialog::initVariablesInternal() {
    addVariable(kNoStatusMarks, kValuePetStatusOverrider);
    // Asked for once, so that the slots and the attackers' strip show the same beasts.
    const std::vector<Ref<Monster>> own = ownParty();
    for (const auto& [prefix, party] : {std::pair{kPartySlot, own}, {kEnemySlot, m_EnemyMonsters}}) {
        for (std::size_t slot = 0; slot < party.size() && slot < kSlots; ++slot) {
            if (!party[slot]) continue;
            const std::string child = prefix + std::to_string(slot);
            addVariable(party[slot], kValuePet, child);
            // Null entries are skipped above, so this list names just the slots that were bound,
            // and cleanup removes exactly those.
            m_BoundSlots.push_back(child);
        }
    }
    m_Attackers = findChild<PartySetupCollection>(kAttackers);
    if (m_Attackers) m_Attackers->setPartyPets(own);
    m_Defenders = findChild<PartySetupCollection>(kDefenders);
    if (m_Defenders) m_Defenders->setPartyPets(m_EnemyMonsters);
    Dialog::initVariablesInternal();
}

void PlayerPreBattleDialog::start() {
    Dialog::start();
    bindButton(kCancelButton, &PlayerPreBattleDialog::onCancelClick);
    m_StartButton = &bindButton(kStartButton, &PlayerPreBattleDialog::onStartClick);
    bindButton(kStyleButton, &PlayerPreBattleDialog::onBattleStyleClick);
    m_BattleStyleButton = findChild<BattleStyleButton>(kStyleButton);
}

void PlayerPreBattleDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    for (const auto& [party, side] : {std::pair{m_Attackers, PartySetupCollection::kSideAttacker},
                                      {m_Defenders, PartySetupCollection::kSideDefender}}) {
        if (!party) continue;
        // The side has to be set before the slide starts: it sends the attackers in from the left
        // edge and the defenders from the right.
        party->setSide(side);
        party->setupAndExecuteAnimationIn();
    }
}

void PlayerPreBattleDialog::onBattleStyleClick() {
    // The style is kept on the player, not in the dialog, so the button has to be redrawn after
    // the toggle.
    if (Player::player) Player::player->toggleBattleStyle();
    if (m_BattleStyleButton) m_BattleStyleButton->updateDisplay();
}

void PlayerPreBattleDialog::cleanupInternal() {
    // The exchange empties the list as it is read, so a repeated cleanup finds no slots left to
    // unbind.
    for (const std::string& child : std::exchange(m_BoundSlots, {})) removeVariable(kValuePet, child);
    removeVariable(kValuePetStatusOverrider);
    if (const auto cancel = findChild<ButtonElement>(kCancelButton)) cancel->removeClickFunction();
    if (m_StartButton) m_StartButton->removeClickFunction();
    if (m_BattleStyleButton) m_BattleStyleButton->removeClickFunction();
    m_StartButton = nullptr;
    m_BattleStyleButton = nullptr;
    m_Attackers = nullptr;
    m_Defenders = nullptr;
    Dialog::cleanupInternal();
}

// ---- A tournament fight ----

MPPreBattleDialog::MPPreBattleDialog(Player& enemy, TournamentPlayer& enemyInfo, TournamentPool& pool)
    : PlayerPreBattleDialog(kSymbol, 0), m_Pool(&pool), m_EnemyInfo(&enemyInfo), m_Enemy(&enemy) {
    // Filled at construction, because the base reads this list when it binds the slots.
    m_EnemyMonsters = asMonsters(MPTournamentManager::getPartyAsArray(enemy, pool.m_Id));
}

void MPPreBattleDialog::describe(Members<MPPreBattleDialog>& m) {
    m.getter("gainMedals", &MPPreBattleDialog::gainMedals).getter("loseMedals", &MPPreBattleDialog::loseMedals);
}

int MPPreBattleDialog::gainMedals() const {
    return MPTournamentManager::s_WinElo;
}

int MPPreBattleDialog::loseMedals() const {
    const int held = m_Pool && m_Pool->m_Player ? m_Pool->m_Player->getMedals() : 0;
    // s_LoseElo is negated and capped by the medals held: at -10, a player with 25 medals stands
    // to lose 10 and one with 4 loses 4. Without a pool or its player the held count is 0.
    return std::min(-MPTournamentManager::s_LoseElo, held);
}

std::vector<Ref<Monster>> MPPreBattleDialog::ownParty() const {
    if (!Player::player || !m_Pool) return {};
    return asMonsters(MPTournamentManager::getPartyAsArray(*Player::player, m_Pool->m_Id));
}

void MPPreBattleDialog::initVariablesInternal() {
    // Registers this dialog as the current one; cleanup takes the entry back.
    s_CurrentDialog = this;
    addVariable(this, kValueInfo);
    addVariable(m_Pool ? m_Pool->m_Player : nullptr, kValuePlayer);
    addVariable(m_EnemyInfo, kValueEnemyPlayer);
    PlayerPreBattleDialog::initVariablesInternal();
}

void MPPreBattleDialog::start() {
    PlayerPreBattleDialog::start();
}

void MPPreBattleDialog::initCompletedInternal() {
    PlayerPreBattleDialog::initCompletedInternal();
    if (!m_Pool) return;
    for (const char* emblem : kEmblems)
        if (const auto image = findChild<TournamentImages>(emblem)) image->setRarity(m_Pool->m_RarityId);
}

void MPPreBattleDialog::startBattle() {
    if (!m_Pool) return Debug::error(kNoEventError);
    // The flag lets one charge through: further clicks on start return here, and onCancelClick no
    // longer closes the dialog while the reply is awaited.
    if (m_ChargedAttack) return;
    m_ChargedAttack = true;
    if (const auto cancel = findChild<ButtonElement>(kCancelButton)) cancel->setEnabled(false);
    const std::vector<Ref<Monster>> enemies = m_EnemyMonsters;
    // The callback holds a Ref to the dialog, which keeps it alive until the reply arrives, and
    // carries its own copy of the enemy list. The battle is then started from within the HUD
    // transition, not directly from the reply.
    MPTournamentManager::chargeAttack(
        [self = Ref<MPPreBattleDialog>(this), enemies](const Value& reply) {
            HudManager::onTransitionHudElements(
                [self, enemies, reply] { self->onStartMPBattleComplete(enemies, reply); });
        },
        m_EnemyInfo ? m_EnemyInfo->m_PlayerId : 0, m_Pool->m_PoolId);
}

void MPPreBattleDialog::onCancelClick() {
    if (!m_ChargedAttack) close();
}

void MPPreBattleDialog::onStartMPBattleComplete(const std::vector<Ref<Monster>>& enemies, const Value& reply) {
    // A dialog closed meanwhile has let its opponent go: there is nobody left to fight.
    if (isClosed()) return MPTournamentManager::loadPoolInfo();
    // Must come before the error branch below, which opens a new tournament dialog that this call
    // would otherwise be able to close.
    TournamentDialog::closeCurrent();
    const Value result = reply[1];
    const Ref<TournamentPool> pool = m_Pool;
    if (result["success"].asBool()) {
        if (const auto game = Game::getInstance()) {
            game->startBattleWithMultiplayer(enemies, m_EnemyInfo, pool, result["tournamentBattleId"].asInt());
            // The style button changed just the player's setting, so the chosen style is handed to
            // the game once the battle has been started.
            if (Player::player) game->setBattleStyle(Player::player->getBattleStyle());
        }
    } else if (result.has("errorMsg")) {
        HudCreationManager::errorDialog(LocalizationManager::msg(result["errorMsg"].asText()));
        HudCreationManager::tournamentDialog({.mode = kTournamentModeMultiplayer, .event = pool});
    }
    // Reached after success and failure alike: the dialog closes and the pool info is loaded
    // again.
    close();
    MPTournamentManager::loadPoolInfo();
}

void MPPreBattleDialog::cleanupInternal() {
    removeVariable(kValueInfo);
    removeVariable(kValuePlayer);
    removeVariable(kValueEnemyPlayer);
    PlayerPreBattleDialog::cleanupInternal();
    // The beasts of a battle that began hold what they need of the opponent.
    if (const Ref<Player> enemy = std::exchange(m_Enemy, nullptr)) enemy->cleanup();
    // Clears the entry if it still points here, so a newer dialog that has registered itself in
    // the meantime stays current.
    if (s_CurrentDialog.lock().get() == this) s_CurrentDialog = nullptr;
}

// ---- An alliance-challenge planet ----

OccPreBattleDialog::OccPreBattleDialog(ChallengePlanet& planet)
    : PlayerPreBattleDialog(kSymbol, 0), m_ChallengePlanet(&planet) {
    m_EnemyMonsters = planet.getBattleMonsters();
}

std::vector<Ref<Monster>> OccPreBattleDialog::ownParty() const {
    // Without a player the list is empty, and no slot of the own party is bound.
    return Player::player ? asMonsters(Player::player->createPartyAsPets(true, kChallengeParty))
                          : std::vector<Ref<Monster>>{};
}

void OccPreBattleDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    addVariable(Player::player, kValuePlayer);
    addVariable(m_ChallengePlanet, kValueChallengePlanet);
    PlayerPreBattleDialog::initVariablesInternal();
}

void OccPreBattleDialog::onStartClick() {
    // Fuel equal to the cost is enough. With a cost of 3 and 2 in the tank, or with no player, the
    // message is shown and the dialog stays open.
    if (!Player::player || Player::player->getChallengeFuel() < m_ChallengePlanet->getChallengeFuelCost()) {
        HudCreationManager::infoDialog(LocalizationManager::msg(kChallengeTitle), LocalizationManager::msg(kNoFuel));
        return;
    }
    AllianceManager::startChallengeBattle(*m_ChallengePlanet);
    close();
}

void OccPreBattleDialog::onCancelClick() {
    // Cancelling does more than close: the same planet is first passed on to the loadout call.
    AllianceManager::loadoutForChallengeBattle(*m_ChallengePlanet);
    close();
}

void OccPreBattleDialog::cleanupInternal() {
    // Undoes the three bindings made in initVariablesInternal before the base unbinds the slots
    // and lets go of the buttons and strips.
    removeVariable(kValueInfo);
    removeVariable(kValuePlayer);
    removeVariable(kValueChallengePlanet);
    PlayerPreBattleDialog::cleanupInternal();
}

}  // namespace driftkin
