#pragma once

#include "game/battle/view/BattleView.h"

namespace driftkin {

/// The view of a replay, with a button to leave it.
class BattleViewReplay : public BattleView {
public:
    static constexpr double kExitButtonBottom = 85;

    /// The replay being watched; the back key ends it.
    static inline Weak<BattleViewReplay> s_BattleViewReplay;

    explicit BattleViewReplay(TimeActiveSimulation& simulation, const Ref<StartBattleOptionsVO>& options = nullptr);

    void onAndroidBackButton();
    void destroy() override;

private:
    void onExitTouch(const scene::TouchEvent& event);
    void stopBeingCurrent();

    Ref<scene::Container> m_ExitButton;
};

}  // namespace driftkin
