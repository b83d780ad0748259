#pragma once

#include "game/battle/view/BattleView.h"

namespace driftkin {

class PlayerControlledSimulation;

/// The view of a battle that the player fights by touch.
class BattleViewInput : public BattleView {
public:
    explicit BattleViewInput(PlayerControlledSimulation& simulation,
                             const Ref<StartBattleOptionsVO>& options = nullptr);

    // What the tutorial battles use
    /// A beast or an item is being dragged.
    bool isDragging() const;
    /// At least one touch is down.
    bool isTouching() const;
    /// Whether the player's beasts can be dragged.
    bool m_CanDrag = true;
};

}  // namespace driftkin
