#pragma once

#include "game/player/SourceInfo.h"
#include "platform/core/Core.h"

namespace driftkin {

struct RewardTag;

/// A reward on its way to the player, as the handlers are offered it. A handler copies whatever it keeps.
struct UnclaimedRewardVO {
    static constexpr int kInvalidLocation = -1;

    int m_Location = kInvalidLocation;
    Ref<RewardTag> m_RewardTag = nullptr;
    std::string m_Source = {};
    SourceInfo m_SourceInfo = {};

    /// The reward itself is shared.
    UnclaimedRewardVO clone() const { return *this; }
};

}  // namespace driftkin
