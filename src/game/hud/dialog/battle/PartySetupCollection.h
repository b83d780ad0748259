#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class HudText;
class Monster;

/// The strip of six beast portraits that shows one side's party before a battle, with the party's total power. The
/// portraits slide in from the side's screen edge, one after the other, and out again.
class PartySetupCollection : public HudElement {
public:
    static constexpr char kEventFinishPartySetupAnimation[] = "finish party setup animation";
    static constexpr int kSideAttacker = 1;
    static constexpr int kSideDefender = -1;
    static constexpr int kSlotCount = 6;
    /// Frames that one portrait takes to reach its place.
    static constexpr int kAnimationFrameCount = 4;
    /// How far beyond the screen edge the portraits start.
    static constexpr double kAnimationStartingPositionPadding = 30;
    /// The front column first, then the back one.
    static constexpr std::array<int, kSlotCount> kAnimationOrder = {3, 4, 5, 0, 1, 2};

    using HudElement::HudElement;

    /// One entry for each slot, null for an empty one; slots past the end of the list keep their beasts.
    void setPartyPets(const std::vector<Ref<Monster>>& pets);
    void removeGivenPets();
    /// `kSideAttacker` or `kSideDefender`. Set before an animation starts.
    void setSide(int side) { m_WhichSide = side; }
    int side() const { return m_WhichSide; }
    void setupAndExecuteAnimationIn();
    void setupAndExecuteAnimationOut();
    bool isExecutingAnimation() const { return m_IsExecutingAnimation; }
    /// The sum of the bound beasts' power.
    int partyPower() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    double offScreenX(const HudElement& portrait) const;
    void startAnimation();
    void stopAnimation();
    void onFrame();

    std::vector<Ref<HudElement>> m_AllPartySlots;
    std::vector<double> m_InitialPositions;
    std::vector<double> m_EndingPositions;
    int m_WhichSide = 0;
    bool m_IsGoingIn = false;
    int m_FrameCounter = 0;
    int m_ObjectOrderCounter = 0;
    Ref<HudText> m_PowerText;
    bool m_IsExecutingAnimation = false;
};

}  // namespace driftkin
