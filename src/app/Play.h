#pragma once

#include <functional>

#include "app/LaunchOptions.h"

namespace driftkin {

struct FrameTimes;

/// Called on the game's own thread after every frame, with what it cost.
using FrameHook = std::function<void(const FrameTimes&)>;

/// Plays the game as the command line asks, with the game server inside the process unless another is named, until
/// its window closes; gives the exit code. A game that cannot start throws `LaunchError`.
int playGame(const LaunchOptions& options, FrameHook onFrame = {});

}  // namespace driftkin
