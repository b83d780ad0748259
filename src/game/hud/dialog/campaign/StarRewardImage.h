#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

struct RewardTag;

/// The amount beside a star's reward: lunar and the like abbreviated, a crystal's attack and defence.
class StarRewardImage : public HudElement {
public:
    static constexpr char kSymbol[] = "StarRewardImageMC";
    static constexpr int kAbbreviateFrom = 1000;

    StarRewardImage(display::DisplayObject& display, const Ref<HudElement>& parent);
    static void describe(Members<StarRewardImage>& m);

    std::string getRewardAmount() const;
    /// The text for a reward, "" without one.
    static std::string amountOf(const RewardTag* reward);

protected:
    void initVariablesInternal() override;
};

}  // namespace driftkin
