/*
 * Shows the battles of a tournament pool as rows with the result, both parties and a replay
 * button. The dialog hands its pool to the list, which adds a row per battle record and passes
 * battle and pool along as values. In its set-up the row reads them back, looks up the players and
 * turns the recorded parties into monsters bound to its slots. A replay runs from the row's data
 * and ends by opening the tournament window again with the log. The row keeps the monsters and
 * bindings it made and undoes them in its clean-up.
 */
#include "game/hud/dialog/arena/TournamentBattleLog.h"

#include "engine/objects/Monster.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/screen/Game.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

// Prefix of the slot names of one side: bindSide() appends an index, giving attacker0, attacker1
// and so on.
constexpr char kAttacker[] = "attacker";
constexpr char kDefender[] = "defender";
constexpr char kLostToken[] = "-1";

}  // namespace

// ---- A battle ----

void MPTournamentBattlesScrollItem::start() {
    HudElement::start();
    bindButton(kReplayButton, &MPTournamentBattlesScrollItem::onReplay);
}

void MPTournamentBattlesScrollItem::initVariablesInternal() {
    m_Pool = getValue(MPTournamentPoolElements::kValueTournamentPool).object<TournamentPool>();
    m_Battle = getValue(kValueTournamentBattle).object<TournamentPoolBattleRecord>();
    // Without both values the players and the record stay null; the slots are still bound, as
    // empty ones, and a replay does nothing.
    if (m_Pool && m_Battle) {
        m_Attacker = m_Pool->getPlayer(m_Battle->attackerId);
        m_Defender = m_Pool->getPlayer(m_Battle->defenderId);
        showResult(m_Battle->victory);
        addVariable(m_Attacker, kValuePlayer);
        addVariable(m_Defender, kValueEnemyPlayer);
        if (!m_Battle->record.empty()) m_Record = BattleRecordData::toRecord(m_Battle->record);
    }
    bindSide(m_Record ? m_Record->m_PlayerMonsters : ValueList(), kAttacker);
    bindSide(m_Record ? m_Record->m_EnemyMonsters : ValueList(), kDefender);
    HudElement::initVariablesInternal();
}

// The result is seen from the attacker's side. True gives the captions win and lose, and the
// defender's field reads -1; false swaps the captions and hides both fields.
void MPTournamentBattlesScrollItem::showResult(bool attackerWon) {
    if (attackerWon) {
        setChildText("defenderVictory", kLostToken);
    } else {
        showDisplayChild("attackerVictory", false);
        showDisplayChild("defenderVictory", false);
    }
    setChildText("attackerVictoryText", LocalizationManager::msg(attackerWon ? "win" : "lose"));
    setChildText("defenderVictoryText", LocalizationManager::msg(attackerWon ? "lose" : "win"));
}

// Walks prefix0, prefix1 and on until a child is missing, so the symbol and not the record sets
// the number of slots. With three slots and two monsters, attacker2 gets a null pet; monsters
// beyond the last slot are left out.
void MPTournamentBattlesScrollItem::bindSide(const ValueList& monsters, const char* prefix) {
    // Every slot of the symbol gets a value, so that an empty one shows an empty frame.
    const auto container = getDisplayAsContainer();
    for (std::size_t i = 0; container && container->getChildByName(prefix + std::to_string(i)); ++i) {
        Ref<Monster> monster;
        if (i < monsters.size() && !monsters[i].isNull())
            monster = Monster::objectConstructor(monsters[i], {.noAnims = true});
        if (monster) m_Monsters.push_back(monster);
        const std::string child = prefix + std::to_string(i);
        addVariable(monster, kValuePet, child);
        m_PetBindings.push_back(child);
    }
}

void MPTournamentBattlesScrollItem::initCompletedInternal() {
    HudElement::initCompletedInternal();
    for (const char* side : {"attackerCup", "defenderCup"})
        if (const auto image = findChild<TournamentImages>(side); image && m_Pool) image->setRarity(m_Pool->m_RarityId);
}

void MPTournamentBattlesScrollItem::onReplay() {
    HudManager::onTransitionHudElements(completion(this, &MPTournamentBattlesScrollItem::replayUnderCurtain));
}

void MPTournamentBattlesScrollItem::replayUnderCurtain() {
    // Checked when the transition completes, not at the tap. Both names, the record and the pool
    // to return to are all needed.
    if (!m_Attacker || !m_Defender || !m_Record || !m_Pool) return;
    const auto game = Game::getInstance();
    if (!game) return;
    // The callback runs after the replay, when this row may be gone, so it holds its own reference
    // to the pool and does not capture the row.
    const Ref<TournamentPool> pool = m_Pool;
    game->startBattleReplayFromTournamentLog(m_Attacker->getName(), m_Defender->getName(), *m_Record, [pool] {
        HudCreationManager::tournamentDialog({.mode = kTournamentModeMultiplayer, .event = pool, .log = true});
    });
    // Comes last: the window's clean-up also closes the battle log this row belongs to.
    TournamentDialog::closeCurrent();
}

void MPTournamentBattlesScrollItem::cleanupInternal() {
    // Bindings go before the monsters, so no pet variable still refers to a monster that has been
    // cleaned up. The names include empty slots, while m_Monsters holds only real ones.
    for (const std::string& child : m_PetBindings) removeVariable(kValuePet, child);
    m_PetBindings.clear();
    for (const Ref<Monster>& monster : m_Monsters) monster->cleanup();
    m_Monsters.clear();
    removeVariable(kValuePlayer);
    removeVariable(kValueEnemyPlayer);
    if (const auto replay = findChild<ButtonElement>(kReplayButton)) replay->removeClickFunction();
    HudElement::cleanupInternal();
}

// ---- The list ----

void MPTournamentBattlesScrollCollection::createList(const Ref<TournamentPool>& pool) {
    if (!pool) return;
    for (const Ref<TournamentPoolBattleRecord>& battle : pool->getBattles()) {
        const auto row = addRow(MPTournamentBattlesScrollItem::kSymbol, nextOffset(m_YSpacing),
                                {{MPTournamentBattlesScrollItem::kValueTournamentBattle, battle},
                                 {MPTournamentPoolElements::kValueTournamentPool, pool}});
        row->setCacheAsBitmap(true);
    }
    setFinalObjects();
    showVisibleChildren();
}

void MPTournamentBattlesScrollCollection::setTournament(const Ref<TournamentPool>& pool) {
    // createList() only appends, so the old rows must go first. A null pool then leaves the list
    // empty.
    resetList();
    createList(pool);
}

// ---- The dialog ----

TournamentBattleLog::TournamentBattleLog(TournamentPool& pool) : Dialog(kSymbol, kFlags), m_Pool(&pool) {}

// If the manager no longer knows the id, the pool given to the constructor is kept, so m_Pool is
// not null here.
void TournamentBattleLog::initVariablesInternal() {
    // A reload since the button was pressed may have brought a newer record of the pool.
    if (const Ref<TournamentPool> current = MPTournamentManager::getPool(m_Pool->m_PoolId)) m_Pool = current;
    if (const auto list = findChild<MPTournamentBattlesScrollCollection>(MPTournamentBattlesScrollCollection::kSymbol))
        list->createList(m_Pool);
    Dialog::initVariablesInternal();
}

}  // namespace driftkin
