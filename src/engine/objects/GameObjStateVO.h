#pragma once

namespace driftkin {

/// The state of one action tile of one level, remembered while the game runs.
struct GameObjStateVO {
    int level = 0;
    int luid = 0;
    int state = 0;
    int subState = 0;
};

}  // namespace driftkin
