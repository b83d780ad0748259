#pragma once

#include "platform/core/Core.h"

namespace driftkin {

enum LoadPriority : int { kPriorityHigh = 0, kPriorityNormal = 1, kPriorityLow = 2 };

enum LoadFlag : std::uint32_t {
    kFlagNone = 1,
    /// Images are decoded when first drawn.
    kFlagDecodeAtRender = 2,
    /// The completion may be delivered by a safe-only update.
    kFlagSafe = 4,
};

/// Why a load failed.
struct LoadError {
    std::string path = {};
    std::string text = {};
    /// The loader tries again, so further errors or the completion will follow.
    bool willRetry = false;
};

/// One request to a loader that hands over a `Loaded`.
template <class Loaded>
struct LoadArguments {
    /// Runs from the loader's update, never inside the request.
    Callback<void(Loaded&)> m_OnComplete = {};
    Callback<void(const LoadError&)> m_OnError = {};
    LoadPriority m_Priority = kPriorityNormal;
    /// `LoadFlag` bits.
    std::uint32_t m_Flags = 0;
};

/// A request for the bytes of a file.
using LoadArgumentsVO = LoadArguments<const Bytes>;

}  // namespace driftkin
