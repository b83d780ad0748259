#pragma once

#include "game/battle/view/BattleView.h"

namespace driftkin {

class PlayerControlledSimulation;

/// The view of a battle that the player fights by touch.
class BattleViewInput : public BattleView {
public:
    explicit BattleViewInput(PlayerControlledSimulation& simulation,
                             const Ref<StartBattleOptionsVO>& options = nullptr);
};

}  // namespace driftkin
