#pragma once

#include "engine/objects/GameDataFormat.h"

namespace driftkin {

/// The level record of a moon. No object uses it, but level files may hold it.
struct MoonGameDataVO : Object {
    int level = 0;

    static const GameDataFormat& formatArray();
    static void describe(Members<MoonGameDataVO>& m);
};

}  // namespace driftkin
