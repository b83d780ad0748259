#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Holds the functions of one asynchronous operation.
struct CurryCallbackObject : Object {
    std::string urlStr;
    /// What the operation calls.
    Callback<void()> funcHandle;
    Callback<void()> errorHandle;
    /// What its caller wants called.
    Callback<void()> onComplete;
    Callback<void()> onError;
};

}  // namespace driftkin
