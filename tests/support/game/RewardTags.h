#pragma once

#include "engine/tags/RewardTag.h"
#include "platform/core/Ref.h"

namespace driftkin::test {

/// A reward of that much lunar, as a mission, a gift or the daily bonus carries it.
Ref<RewardTag> lunarReward(int amount);

}  // namespace driftkin::test
