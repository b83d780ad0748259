#pragma once

#include "engine/models/ModelParams.h"

namespace driftkin {

/// The bars and the status icon over a beast in battle.
class BattleMonsterHud {
public:
    /// Build and release the textures that all of them share.
    static void init();
    static void destroy();
    /// How the icon of a negative status is requested.
    static ModelParams statusImageOptions();
};

}  // namespace driftkin
