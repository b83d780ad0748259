#pragma once

#include "game/battle/view/BattleView.h"

namespace driftkin {

/// The view of a replay, with a button to leave it.
class BattleViewReplay : public BattleView {
public:
    explicit BattleViewReplay(TimeActiveSimulation& simulation, const Ref<StartBattleOptionsVO>& options = nullptr);
};

}  // namespace driftkin
