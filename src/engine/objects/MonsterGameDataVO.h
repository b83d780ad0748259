#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The level record of a beast, which has no fields.
struct MonsterGameDataVO : Object {
    static void describe(Members<MonsterGameDataVO>& m);
};

}  // namespace driftkin
