#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Counts live instances by type name, and reports the memory in use after a level has loaded.
class Profiler {
public:
    Profiler() = delete;

    /// Returns the new count.
    static int addInstanceCountByType(const std::string& instanceType);
    static void removeInstanceCountByType(const std::string& instanceType);
    static int getInstanceCountByType(const std::string& instanceType);
    static void clearInstanceCountByType(const std::string& instanceType);

    static inline std::int64_t traceTimeStartTime = 0;
    static void traceTimeInit(std::int64_t startTime) { traceTimeStartTime = startTime; }
    // Milestones, of which this build records nothing.
    static void traceTime(const std::string& /*message*/) {}
    static void markSystemMemory(const std::string& /*msg*/) {}

    static void levelLoadStat(int curLevel);
};

}  // namespace driftkin
