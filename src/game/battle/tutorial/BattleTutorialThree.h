#pragma once

#include "game/battle/tutorial/BattleTutorial.h"

namespace driftkin {

/// The fourth campaign battle as a lesson on targeting: tap an enemy, then switch targets by a double tap.
class BattleTutorialThree : public BattleTutorial {
public:
    enum TargetPhase : int { kPhaseTapEnemy, kPhaseSwitchTarget, kPhaseClosingText, kPhaseDone };

    /// The finger's scale at the start of the tap hint and at its lift.
    static constexpr double kFingerScale = 2;
    /// The share of its charge at which the beast waits for the switch.
    static constexpr double kSwitchCharge = 0.5;
    /// Ticks into the closing phase at which its text comes, and goes.
    static constexpr int kClosingTextStart = 60;
    static constexpr int kClosingTextEnd = 180;

    using BattleTutorial::BattleTutorial;
    void start() override;
    void destroy() override;
    /// The last enemy target that is not the player beast's own target.
    IBattleTarget* getEnemy() const override;

    void showClickAction();
    void removeClickAction();

    int targetPhase() const { return m_TargetPhase; }
    bool characterDimmed() const { return m_CharDimmed; }
    bool isShowingClick() const { return m_ShowingClick; }
    const Ref<scene::DisplayObject>& characterDim() const { return m_CharacterDim; }

protected:
    void updateBattle() override;

private:
    /// Answers whether the simulation may advance.
    bool updatePhase(IBattleAttacker& beast, Point enemy, int time);
    bool tapEnemy(IBattleAttacker& beast, Point enemy);
    bool switchTarget(IBattleAttacker& beast, int time);
    void closingText(int time);
    void forgetText();
    void dropCharacterDim(bool release);
    void clickStep(int step);
    void scaleFinger(double scale);
    void onClickProgress(int step);

    int m_TargetPhase = kPhaseTapEnemy;
    Ref<BattleEntity> m_PhaseOneTarget;
    Ref<scene::DisplayObject> m_CharacterDim;
    bool m_CharDimmed = false;
    Ref<scene::Tween> m_ClickTween;
    bool m_ShowingClick = false;
    int m_SwitchTargetStartTime = -1;
    Ref<scene::Container> m_ClickHolder;
    bool m_ThreeDestroyed = false;
};

}  // namespace driftkin
