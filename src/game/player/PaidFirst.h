#pragma once

namespace driftkin {

/// What paying a price does before its rewards are granted: the experience it brings, and the lunar it takes out of
/// the storage, which leaves that much more room for what comes.
struct PaidFirst {
    int xp = 0;
    int lunar = 0;
};

}  // namespace driftkin
