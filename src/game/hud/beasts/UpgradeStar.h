#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// A star that plays one part of its animation and hides itself when the part has ended. Hidden until asked to play.
class UpgradeStar : public HudElement {
public:
    static constexpr char kSymbol[] = "UpgradeStarAnimationMC";

    UpgradeStar(display::DisplayObject& display, const Ref<HudElement>& parent = nullptr);

    /// Versions 0 and 4 play "part4", 1 to 3 the part of that number; any other version starts nothing.
    void showStarAnimation(int version);
    bool isPlaying() const { return m_Watching; }

protected:
    void cleanupInternal() override;

private:
    void onFrame();
    void stopWatch();

    std::optional<int> m_PreviousFrame;
    bool m_Watching = false;
};

}  // namespace driftkin
