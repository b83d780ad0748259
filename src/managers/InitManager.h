#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One named step of start-up.
struct InitVO {
    Callback<void()> initFunc{};
    Callback<bool()> completeFunc{};
    std::string name{};
    std::vector<std::string> dependencies{};
    bool initStarted = false;
    bool complete = false;
    /// Milliseconds spent in `initFunc`.
    double funcTime = 0;
};

/// Runs the steps of start-up, each once the steps it depends on are complete.
class InitManager {
public:
    static constexpr int kTickMillis = 50;

    /// `completeFunc` may be asked before `initFunc` has run.
    static void registerFunction(const std::string& name, Callback<void()> initFunc, Callback<bool()> completeFunc,
                                 std::vector<std::string> dependencies = {});
    /// Starts the steps without dependencies and the timer. `completeFunc` is called once, when all steps are complete.
    static void start(Callback<void()> completeFunc);
    /// One tick. Nothing else drives the server channel, the HUD and the asset loader until the game screen exists.
    static void update();
    /// Finishes start-up when it answers true.
    static bool allComplete();
    static bool checkDependency(const std::string& name);
    /// From 0 to 1.
    static double percentComplete();
    /// Stops for good, without completing.
    static void idleForever();
    static bool inited();
};

}  // namespace driftkin
