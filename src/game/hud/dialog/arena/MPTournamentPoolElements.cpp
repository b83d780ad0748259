/*
 * Fills the panel of a running tournament pool and keeps it current. The panel publishes its pool
 * under kValueTournamentPool, and the list and its rows read it back from there, so publishing has
 * to come before the list is rebuilt. While the panel listens, a timer updates the clock and asks
 * the manager to refresh, and a change event makes the panel look the pool up again by id and
 * redraw. A tap on a row loads that player if needed and then opens the opponent's card, which the
 * rows share through a static weak reference.
 */
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/arena/TournamentMultiplayerInfoDialog.h"
#include "game/player/Player.h"
#include "game/player/PlayerEvents.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "managers/DialogManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

constexpr char kMedalsText[] = "player$getMedals";
constexpr char kAttacksText[] = "player$getAttacks";
constexpr char kTimeText[] = "eventTimeRemaining";
constexpr int kSecondsInMinute = 60;

}  // namespace

// ---- A player of the pool ----

void MPTournamentScrollItem::start() {
    ButtonElement::start();
    addClickFunction(weakly(this, &MPTournamentScrollItem::selectThisPlayer));
    getDisplay()->setCacheAsBitmap(true);
}

void MPTournamentScrollItem::initVariablesInternal() {
    ButtonElement::initVariablesInternal();
    // The row keeps its own reference because cleanupInternal needs the pool's id to judge the
    // open card.
    m_Pool = getValue(MPTournamentPoolElements::kValueTournamentPool).object<TournamentPool>();
    const Ref<TournamentPlayer> entry = getObject<TournamentPlayer>(kValuePlayer);
    if (entry && entry->m_PlayerId == Globals::playerID) disable();
}

void MPTournamentScrollItem::initCompletedInternal() {
    ButtonElement::initCompletedInternal();
    if (const auto image = findChild<TournamentImages>(TournamentImages::kSymbol); image && m_Pool)
        image->setRarity(m_Pool->m_RarityId);
}

// Runs twice for a player whose data is not loaded yet. The first call starts the loading notice
// and listens for the data, then the event comes back here through onPlayerLoaded and gets past
// the check.
void MPTournamentScrollItem::selectThisPlayer() {
    const Ref<TournamentPlayer> entry = getObject<TournamentPlayer>(kValuePlayer);
    if (!entry || !m_Pool) return;
    const Ref<Player> player = Player::createInstance(entry->m_PlayerId);
    if (!player->m_PlayerDataLoaded) {
        HudManager::startLoading(kLoadingId);
        // A second tap during the wait finds the same player in m_Loading and adds no second
        // listener. If another player is being waited for, that listener is dropped first.
        if (m_Loading != player) {
            if (m_Loading)
                m_Loading->removeEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this,
                                               &MPTournamentScrollItem::onPlayerLoaded);
            m_Loading = player;
            player->addEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this,
                                     &MPTournamentScrollItem::onPlayerLoaded);
        }
        return;
    }
    // m_Loading is set only if this row had to wait, so a player who was loaded at the first tap
    // goes straight to the card.
    if (m_Loading) {
        HudManager::doneLoading(kLoadingId);
        m_Loading->removeEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this,
                                       &MPTournamentScrollItem::onPlayerLoaded);
        m_Loading = nullptr;
    }
    s_CurrentDialog = HudCreationManager::tournamentPlayerInfoDialog(*entry, *player, *m_Pool);
}

void MPTournamentScrollItem::onPlayerLoaded() {
    selectThisPlayer();
}

void MPTournamentScrollItem::cleanupInternal() {
    // A row removed in mid-load must drop its listener and end the notice itself, since
    // onPlayerLoaded will no longer run for it.
    if (m_Loading) {
        m_Loading->removeEventListener(PlayerEvents::EVENT_PLAYER_DATA_LOADED, this,
                                       &MPTournamentScrollItem::onPlayerLoaded);
        HudManager::doneLoading(kLoadingId);
        m_Loading = nullptr;
    }
    // The card outlives a rebuilt list only while its opponent can still be attacked in a running pool.
    const auto card = refCast<TournamentMultiplayerInfoDialog>(s_CurrentDialog.lock());
    if (card && DialogManager::isActive(*card)) {
        // The pool is fetched again by id so that the test uses the manager's present state and
        // not the one this row was built with. The card closes if the pool is gone or not active,
        // or if the opponent is no longer listed or has no tokens left.
        const Ref<TournamentPool> current = m_Pool ? MPTournamentManager::getPool(m_Pool->m_PoolId) : nullptr;
        const Ref<TournamentPlayer> enemy =
            current && card->getEnemyInfo() ? current->getPlayer(card->getEnemyInfo()->m_PlayerId) : nullptr;
        if (!(MPTournamentManager::isActive(current) && enemy && enemy->getTokens() > 0)) {
            card->close();
            s_CurrentDialog = nullptr;
        }
    }
    m_Pool = nullptr;
    ButtonElement::cleanupInternal();
}

// ---- The players ----

void MPTournamentScrollCollection::setTournament() {
    // createList only appends rows, so the old ones have to go first or players would be listed
    // twice.
    resetList();
    createList();
}

// Rows follow the order of getPlayers, with no sorting here. Without a published pool no row is
// added.
void MPTournamentScrollCollection::createList() {
    const auto pool = getValue(MPTournamentPoolElements::kValueTournamentPool).object<TournamentPool>();
    if (!pool) return;
    for (const Ref<TournamentPlayer>& entry : pool->getPlayers())
        addRow(MPTournamentScrollItem::kSymbol, nextOffset(kRowGap), {{kValuePlayer, entry}});
    setFinalObjects();
    showVisibleChildren();
}

// ---- The panel ----

void MPTournamentPoolElements::enable(TournamentPool& pool, const Ref<HudElement>& element) {
    // A call without an element keeps the one given earlier, so the panel can be enabled again
    // without losing its button.
    if (element) m_Element = element;
    show(pool, element != nullptr);
}

// If the manager no longer has the pool, the panel goes on showing the last one it had. Passing
// false leaves the player value on the button as it was.
void MPTournamentPoolElements::onPoolInfoChanged() {
    if (!m_Pool) return;
    const Ref<TournamentPool> current = MPTournamentManager::getPool(m_Pool->m_PoolId);
    if (current) show(*current, false);
}

// The medals field of the saved record serves here as a seen mark, with 0 meaning not yet shown.
// For a pool of tier 3 where getTier gives 2, the first call opens the tier dialog and sets the
// field to 1, and the next call returns early. Without a record nothing is shown or stored.
void MPTournamentPoolElements::markSeen(TournamentPool& pool) {
    if (!Player::player) return;
    const Ref<MPTournamentSaveData> record = Player::player->getMPTournamentData(pool.m_Id);
    if (!record || record->getMedals() != 0) return;
    if (pool.m_Tier > MPTournamentManager::getTier(pool)) HudCreationManager::tournamentTierChangeDialog(pool);
    record->setMedals(1);
}

void MPTournamentPoolElements::show(TournamentPool& pool, bool passedElement) {
    markSeen(pool);
    m_Pool = &pool;
    if (const auto image = findChild<TournamentImages>(TournamentImages::kSymbol)) image->setRarity(pool.m_RarityId);
    // Must come before setTournament, because the list and its new rows take the pool from this
    // variable.
    addVariable(m_Pool, kValueTournamentPool);
    if (const auto list = findChild<MPTournamentScrollCollection>(MPTournamentScrollCollection::kSymbol))
        list->setTournament();
    listen(true);
    updateTimer();
    setVisible(true);
    for (const char* name : {kMedalsText, kAttacksText})
        if (const auto text = findChild<HudText>(name)) text->updateDisplay();
    if (m_Element) {
        // This only ever reveals the button; hiding it again is left to disable.
        if (!pool.getBattles().empty()) m_Element->setVisible(true);
        if (passedElement) m_Element->addVariable(pool.m_Player, kValuePlayer);
        m_Element->updateDisplay();
    }
}

// The flag makes repeated calls harmless: show asks for listening on each redraw, yet the
// listeners are added once and removed once. Any listener added in one branch needs its match in
// the other.
void MPTournamentPoolElements::listen(bool on) {
    if (on == m_Listening) return;
    m_Listening = on;
    auto& seconds = TimeManager::secondTimer();
    auto& pools = MPTournamentManager::events();
    if (on) {
        seconds.addEventListener(TimeManager::kEventTimer, this, &MPTournamentPoolElements::updateTimer);
        seconds.addEventListener(TimeManager::kEventTimer, &MPTournamentManager::refreshTournamentInfo);
        pools.addEventListener(MPTournamentManager::kTournamentPoolInfoChanged, this,
                               &MPTournamentPoolElements::onPoolInfoChanged);
    } else {
        seconds.removeEventListener(TimeManager::kEventTimer, this, &MPTournamentPoolElements::updateTimer);
        seconds.removeEventListener(TimeManager::kEventTimer, &MPTournamentManager::refreshTournamentInfo);
        pools.removeEventListener(MPTournamentManager::kTournamentPoolInfoChanged, this,
                                  &MPTournamentPoolElements::onPoolInfoChanged);
    }
}

void MPTournamentPoolElements::updateTimer() {
    const auto text = findChild<HudText>(kTimeText);
    if (!text || !m_Pool) return;
    // Clamped so that a finished pool shows zero and not a negative time. With 90 seconds left the
    // seconds are omitted from the text; with 45 left the flag is 0 and they are shown.
    const double left = std::max(0.0, m_Pool->m_Finish - TimeManager::getServerTime());
    const int omitted = left >= kSecondsInMinute ? TimeManager::kTimeFlagSeconds : 0;
    text->setText(TimeManager::secsToString(left, TimeManager::kNoDigitLimit, omitted));
}

// Leaves m_Pool set, so pool() still answers afterwards, but lets go of the button, which the next
// enable has to pass in again.
void MPTournamentPoolElements::disable() {
    listen(false);
    removeVariable(kValueTournamentPool);
    setVisible(false);
    if (const Ref<HudElement> element = std::exchange(m_Element, nullptr)) {
        element->setVisible(false);
        element->removeVariable(kValuePlayer);
    }
}

void MPTournamentPoolElements::cleanupInternal() {
    // Comes first because the timer and manager events would otherwise still hold listeners of a
    // panel being torn down.
    disable();
    m_Pool = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
