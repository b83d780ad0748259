#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One deferred call in the game screen's queue.
struct QueuedFuncVO {
    static constexpr int kAnyMode = -1;

    /// Its parameters are bound arguments.
    Callback<void()> func{};
    /// The millisecond clock value after which the call may run.
    double timeout = 0;
    int requiredMode = kAnyMode;
    bool noModals = false;
};

}  // namespace driftkin
