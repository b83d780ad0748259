#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The line from a beast to its target.
class BattleAttackLine {
public:
    /// Build and release the textures that all lines share.
    static void init();
    static void destroy();
};

}  // namespace driftkin
