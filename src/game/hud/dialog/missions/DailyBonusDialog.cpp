/*
 * Works out today's place in the login bonus cycle, unlocks the chests up to it and pays today's
 * reward on one click. start() fixes the day and the reward first, because the chest setup reads
 * both. The click handler then pays through LootManager, raises the player's count and plays the
 * chest's opening. m_TodayChest is set only while the click listener is attached, so it also marks
 * a reward still to be claimed.
 */
#include "game/hud/dialog/missions/DailyBonusDialog.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/HudValueNames.h"
#include "game/hud/dialog/missions/DailyBonusChest.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/DailyBonusManager.h"
#include "platform/display/Events.h"

namespace driftkin {

DailyBonusDialog::DailyBonusDialog(int lastClaimTime, int count)
    : Dialog(kSymbol, kDialogFlagAlwaysInFront | kDialogFlagOnlyShowThisOne),
      m_LastClaimTime(lastClaimTime),
      m_Count(count) {}

void DailyBonusDialog::start() {
    // The chests are set up while the dialog starts, so today and its reward must be known first.
    const int days = DailyBonusManager::getDailyBonusDayCount();
    // The second remainder keeps a negative count in range: with 7 days, 9 gives 2 and -1 gives 6.
    // Zero days would divide by zero, hence the test.
    m_Today = days > 0 ? ((m_Count % days) + days) % days : 0;
    m_Reward = DailyBonusManager::getDailyBonusReward(m_LastClaimTime, m_Count);
    Dialog::start();
}

Ref<DailyBonusChest> DailyBonusDialog::chestOf(int day) const {
    return findChild<DailyBonusChest>(kChestPrefix + std::to_string(day));
}

void DailyBonusDialog::initVariablesInternal() {
    // Stops at the first number without a chest, so the chests must be named from 0 without a gap.
    for (int day = 0; Ref<DailyBonusChest> chest = chestOf(day); ++day) {
        if (day > m_Today) continue;
        chest->showLock(false);
        if (day < m_Today) continue;
        // Without a reward for the player's level there is nothing to pay: today's chest stands open and empty.
        if (!m_Reward) continue;
        chest->addVariable(Value(m_Reward), HudValueNames::kValueReward);
        chest->getDisplay()->addEventListener(display::MouseEvent::kClick, this, &DailyBonusDialog::onTodayClicked);
        m_TodayChest = chest;
    }
    Dialog::initVariablesInternal();
}

void DailyBonusDialog::onTodayClicked() {
    if (!m_TodayChest || !m_Reward) return;
    // stopListening() clears the member, so this reference keeps the chest at hand for its
    // opening.
    const Ref<DailyBonusChest> chest = m_TodayChest;
    // Comes before the payment: a further click finds no chest in m_TodayChest and pays nothing.
    stopListening();
    LootManager::giveReward(*m_Reward, kRewardSource);
    Player::player->increaseDailyBonusCount();
    chest->showReward();
}

void DailyBonusDialog::stopListening() {
    if (const Ref<DailyBonusChest> chest = std::exchange(m_TodayChest, nullptr)) {
        chest->getDisplay()->removeEventListener(display::MouseEvent::kClick, this, &DailyBonusDialog::onTodayClicked);
    }
}

void DailyBonusDialog::cleanupInternal() {
    stopListening();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
