#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class DailyBonusChest;
struct RewardTag;

/// The login bonus as a row of chests, one per day of the cycle; today's chest pays its reward once when tapped.
class DailyBonusDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "LoginBonusMC";
    static constexpr char kChestPrefix[] = "chest";
    static constexpr char kRewardSource[] = "daily bonus";

    DailyBonusDialog(int lastClaimTime, int count);
    void start() override;

    int today() const { return m_Today; }
    /// The chest of that day of the cycle, from 0; null past the symbol's chests.
    Ref<DailyBonusChest> chestOf(int day) const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onTodayClicked();
    void stopListening();

    int m_LastClaimTime;
    int m_Count;
    int m_Today = 0;
    Ref<RewardTag> m_Reward;
    Ref<DailyBonusChest> m_TodayChest;
};

}  // namespace driftkin
