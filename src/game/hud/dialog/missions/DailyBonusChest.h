#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

struct RewardTag;

/// One day of the login bonus: a chest that is locked, open, or opens to show the reward bound to it.
class DailyBonusChest final : public HudElement {
public:
    static constexpr char kSymbol[] = "LoginBonusChestMC";
    static constexpr char kChest[] = "chest";
    static constexpr char kBonus[] = "theBonus";
    static constexpr char kLock[] = "lock";
    static constexpr char kRewardImage[] = "rewardImage";
    static constexpr char kRewardText[] = "rewardText";
    /// The binding of the item picture inside the reward image.
    static constexpr char kBonusItem[] = "bonusItem";
    static constexpr char kSpecialFrame[] = "special";
    /// The reward grows into view in steps of a fifth from this frame of the opening on.
    static constexpr int kRevealFrame = 5;
    static constexpr int kRevealSteps = 5;

    DailyBonusChest(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// Set before the chest is set up: an unlocked chest without a reward stands open.
    void showLock(bool locked);
    bool isLocked() const { return m_Locked; }
    Ref<RewardTag> reward() const;
    /// Plays the opening, during which the reward appears.
    void showReward();

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    display::MovieClip& chest() const;
    display::DisplayObject& bonus() const;
    void showBonusOf(const RewardTag& reward);
    void onFrame();

    bool m_Locked = true;
    bool m_Opening = false;
};

}  // namespace driftkin
