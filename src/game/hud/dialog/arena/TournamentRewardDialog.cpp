/*
 * Two dialogs built on a TournamentPool: one presents the player's result and hands out the
 * rewards, the other announces a tier change. In both, the getters registered in describe supply
 * the texts, start binds the button, and initVariablesInternal publishes values that
 * cleanupInternal removes again. The reward dialog works out its rewards once, while initialising,
 * and gives out that same list on collecting. Closing it without collecting resets the collected
 * state of the pool's player instead.
 */
#include "game/hud/dialog/arena/TournamentRewardDialog.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/arena/TournamentReward.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TransactionManager.h"

namespace driftkin {
namespace {

constexpr char kCollectLabel[] = "collect_rewards_label";

// Shared by both dialogs, so they word a tier alike: tier 2 looks up "tournaments_tier_2".
std::string tierText(const TournamentPool& pool) {
    return LocalizationManager::msg("tournaments_tier_" + std::to_string(pool.m_Tier));
}

// Either symbol may be absent from a dialog's clip; a missing one is skipped.
void showRarity(const HudElement& dialog, const TournamentPool& pool) {
    for (const char* side : {"leftSymbol", "rightSymbol"})
        if (const auto image = dialog.findChild<TournamentImages>(side)) image->setRarity(pool.m_RarityId);
}

}  // namespace

// ---- The reward dialog ----

TournamentRewardDialog::TournamentRewardDialog(int place, TournamentPool& pool)
    : Dialog(kSymbol, kFlags), m_Place(place > kMaxPlace ? 0 : place), m_Pool(&pool) {}

void TournamentRewardDialog::describe(Members<TournamentRewardDialog>& m) {
    m.getter("infoTitle", &TournamentRewardDialog::infoTitle)
        .getter("tier", &TournamentRewardDialog::tier)
        .getter("place", &TournamentRewardDialog::place);
}

std::string TournamentRewardDialog::infoTitle() const {
    return LocalizationManager::msg("tournament_rarity_" + m_Pool->m_Rarity);
}

std::string TournamentRewardDialog::tier() const {
    return tierText(*m_Pool);
}

// Asks the pool for the place instead of using m_Place, which folds the places past the third into
// 0. A dialog opened for place 5 has m_Place 0, yet when the pool also says 5 the text comes from
// "tournament_reward_5". With no player in the pool the key ends in 0.
std::string TournamentRewardDialog::place() const {
    const int actual = m_Pool->m_Player ? m_Pool->getPlace(*m_Pool->m_Player) : 0;
    return LocalizationManager::msg("tournament_reward_" + std::to_string(actual)) + " " +
           LocalizationManager::msg("Place");
}

void TournamentRewardDialog::start() {
    Dialog::start();
    auto& collect = bindButton(kCollectButton, &TournamentRewardDialog::onCollect);
    if (const auto label = collect.findChild<HudText>(kCollectLabel))
        label->setText(LocalizationManager::msg("Collect Rewards"));
}

void TournamentRewardDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    addVariable(m_Pool->m_Player, kValuePlayer);
    setChildText("wins_label", LocalizationManager::msg("Wins"));
    setChildText("losses_label", LocalizationManager::msg("Losses"));
    // Kept in a member because onCollect gives out this very list, so what is granted is what was
    // shown. An m_Place of 0 selects the cup's default rewards.
    m_Rewards = TournamentReward::rewardsFor(m_Pool->m_Cup, m_Place, m_Pool->m_Tier);
    TournamentReward::bindRewards(*this, m_Rewards);
    showRarity(*this, *m_Pool);
    Dialog::initVariablesInternal();
}

void TournamentRewardDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    showRarity(*this, *m_Pool);
    // The cup image is found by its display type, while the side symbols are found by name.
    if (const auto cup = getChildElementByDisplayType<TournamentImages>(TournamentImages::kSymbol))
        cup->setCupImage(m_Pool->m_Cup);
}

void TournamentRewardDialog::onCollect() {
    // Once a collection has gone through, a further tap does nothing, so this dialog claims its
    // rewards at most once.
    if (m_Collected) return;
    // The server counts the rewards collected only once it has stored the save that holds them, and a game that
    // ends before offers them again.
    MPTournamentManager::claimRewards(*m_Pool, [this] { LootManager::giveRewards(m_Rewards, kSource); });
    TransactionManager::flush();
    // Has to be set before the dialog closes: cleanupInternal reads it, and while it is false the
    // player would be put back to not collected just after the claim.
    m_Collected = true;
    close();
}

void TournamentRewardDialog::cleanupInternal() {
    // Left without collecting, the rewards are offered again with the next answer about the pools.
    if (!m_Collected && m_Pool->m_Player) m_Pool->m_Player->setCollected(false);
    TournamentReward::unbindRewards(*this);
    removeVariable(kValuePlayer);
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

// ---- The tier change ----

TournamentTierChangeDialog::TournamentTierChangeDialog(TournamentPool& pool) : Dialog(kSymbol, kFlags), m_Pool(&pool) {}

void TournamentTierChangeDialog::describe(Members<TournamentTierChangeDialog>& m) {
    m.getter("infoTitle", &TournamentTierChangeDialog::infoTitle)
        .getter("infoDesc", &TournamentTierChangeDialog::infoDesc)
        .getter("tier", &TournamentTierChangeDialog::tier);
}

// A restriction on the pool takes precedence and its m_Name is itself the message key. Otherwise
// the title falls back to the rarity, where "rare" would give "tournament_rarity_rare".
std::string TournamentTierChangeDialog::infoTitle() const {
    const Ref<TournamentRestrictionTag> restriction = MPTournamentManager::getTournamentRestriction(*m_Pool);
    return LocalizationManager::msg(restriction ? restriction->m_Name : "tournament_rarity_" + m_Pool->m_Rarity);
}

std::string TournamentTierChangeDialog::infoDesc() const {
    return LocalizationManager::msg("tournament_tier_change");
}

std::string TournamentTierChangeDialog::tier() const {
    return tierText(*m_Pool);
}

void TournamentTierChangeDialog::start() {
    Dialog::start();
    bindButton("DoneButtonMC", &TournamentTierChangeDialog::onDoneClick);
}

void TournamentTierChangeDialog::initVariablesInternal() {
    // The order of the names is the order of the places: index 0, "first", gets place 1 and index
    // 2, "third", gets place 3. A child that the clip lacks is skipped without shifting the
    // others.
    const std::array<const char*, 3> places = {"first", "second", "third"};
    for (std::size_t i = 0; i < places.size(); ++i)
        if (const auto reward = findChild<TournamentReward>(places[i]))
            reward->setPlace(static_cast<int>(i) + 1, m_Pool->m_Tier, m_Pool->m_Cup);
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void TournamentTierChangeDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    showRarity(*this, *m_Pool);
    if (const auto cup = findChild<TournamentImages>("cup")) cup->setCupImage(m_Pool->m_Cup);
}

void TournamentTierChangeDialog::cleanupInternal() {
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
