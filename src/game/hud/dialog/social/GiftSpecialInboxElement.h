#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ButtonElement;
class Monster;
struct RewardTag;

/// Today's daily bonus, or a reward gift such as a special event's or a referral's, waiting to be claimed.
class GiftSpecialInboxElement : public HudElement {
public:
    static constexpr char kSymbol[] = "GiftSpecialInboxObjectMC";
    static constexpr char kRewardGiftSymbol[] = "GiftSpecialEventInboxObjectMC";
    static constexpr char kDefaultGiver[] = "driftkin_hq";

    GiftSpecialInboxElement(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// The unique id of the reward gift that an instance name ends in, or empty for the daily bonus.
    static std::string rewardGiftIdOf(const std::string& instanceName);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onClaim();
    void claim();

    Ref<ButtonElement> m_UnboxButton;
    Ref<RewardTag> m_Reward;
    /// The beast of a beast reward, made for its picture only.
    Ref<Monster> m_RewardMonster;
};

}  // namespace driftkin
