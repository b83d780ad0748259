/*
 * Shows the final standing of a pool as a panel with a scrolling list of rows.
 * TournamentResults::enable publishes the pool as a variable, the list reads it to create one row
 * per player, and each row reads its place and the pool to work out its rewards. The pool must
 * therefore be published before createList runs.
 */
#include "game/hud/dialog/arena/TournamentResults.h"

#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/MPTournamentPoolElements.h"
#include "game/hud/dialog/arena/TournamentReward.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

// createList writes the place under this key and the row reads it back.
constexpr char kIndex[] = "index";
// Each name serves both as the child's name and as its text key.
constexpr std::array<const char*, 4> kHeaders = {"player_header", "rewards_header", "chips_header", "win_loss_header"};

}  // namespace

// ---- A row ----

void TournamentResultsScrollItem::initVariablesInternal() {
    const auto pool = getValue(MPTournamentPoolElements::kValueTournamentPool).object<TournamentPool>();
    const int place = getValue(kValueInfo)[kIndex].asInt();
    // Without a pool the row binds an empty list, which clears the reward slots instead of leaving
    // them unset.
    TournamentReward::bindRewards(
        *this, pool ? TournamentReward::rewardsFor(pool->m_Cup, place, pool->m_Tier) : std::vector<Ref<RewardTag>>{});
    HudElement::initVariablesInternal();
}

void TournamentResultsScrollItem::cleanupInternal() {
    TournamentReward::unbindRewards(*this);
    removeVariable(kValuePlayer);
    removeVariable(kValueInfo);
    HudElement::cleanupInternal();
}

// ---- The rows ----

void TournamentResultsScrollList::initCompletedInternal() {
    ArenaScrollList::initCompletedInternal();
    createList();
}

void TournamentResultsScrollList::createList() {
    const auto pool = getValue(MPTournamentPoolElements::kValueTournamentPool).object<TournamentPool>();
    // Called before enable has published a pool, this leaves the list untouched.
    if (!pool) return;
    // Old rows go first, so a second call does not append the players again.
    clearList();
    int place = 0;
    for (const Ref<TournamentPlayer>& entry : pool->getPlayers()) {
        addRow(TournamentResultsScrollItem::kSymbol, nextOffset(kRowGap),
               {{kValueInfo, ValueMap{{kIndex, ++place}}}, {kValuePlayer, entry}});
    }
    setFinalObjects();
    showVisibleChildren();
}

// ---- The panel ----

void TournamentResults::initVariablesInternal() {
    for (const char* header : kHeaders)
        if (const auto text = findChild<HudText>(header)) text->setText(LocalizationManager::msg(header));
    HudElement::initVariablesInternal();
}

void TournamentResults::enable(TournamentPool& pool) {
    // Enabling the same pool object again just shows the panel, without rebuilding the rows.
    if (m_Pool != &pool) {
        m_Pool = &pool;
        addVariable(m_Pool, MPTournamentPoolElements::kValueTournamentPool);
        // If the list does not exist yet, its own initCompletedInternal calls createList later.
        if (const auto list = findChild<TournamentResultsScrollList>(TournamentResultsScrollList::kSymbol))
            list->createList();
    }
    setVisible(true);
}

void TournamentResults::cleanupInternal() {
    removeVariable(MPTournamentPoolElements::kValueTournamentPool);
    // Forgotten here, so a later enable publishes its pool again.
    m_Pool = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
