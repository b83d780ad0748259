#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

struct RewardTag;

/// The rewards of one place of a tournament, at a tier and a cup.
class TournamentReward : public HudElement {
public:
    static constexpr char kSymbol[] = "TournamentRewardMC";
    /// The reward views are "item0", "item1" and "item2".
    static constexpr char kItemPrefix[] = "item";
    static constexpr int kShownItems = 3;

    TournamentReward(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {}

    void setPlace(int place, int tier, int cup);
    int place() const { return m_Place; }

    /// What a place wins at a cup and a tier: a place after the third wins the cup's default; none without a list.
    static std::vector<Ref<RewardTag>> rewardsFor(int cup, int place, int tier);
    /// Publishes the first rewards on the owner's reward views, and nothing on the rest.
    static void bindRewards(HudElement& owner, const std::vector<Ref<RewardTag>>& rewards);
    static void unbindRewards(HudElement& owner);

    int m_Place = 0;

protected:
    void cleanupInternal() override;
};

}  // namespace driftkin
