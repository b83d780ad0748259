/*
 * Keeps one count per type name in a map, and sends the heap use after a level load as an event.
 */
#include "engine/util/Profiler.h"

#include <malloc.h>

#include "managers/telemetry/StatsManager.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

std::map<std::string, int> m_NumInstancesByType;

double allocatedBytes() {
    const auto heap = mallinfo2();
    // Large blocks are mapped outside the heap arenas and counted separately, hence the sum.
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

}  // namespace

int Profiler::addInstanceCountByType(const std::string& instanceType) {
    return ++m_NumInstancesByType[instanceType];
}

void Profiler::removeInstanceCountByType(const std::string& instanceType) {
    // A name that was never added starts at 0 and drops to -1.
    --m_NumInstancesByType[instanceType];
}

int Profiler::getInstanceCountByType(const std::string& instanceType) {
    // Reading an unknown name also inserts it with 0.
    return m_NumInstancesByType[instanceType];
}

void Profiler::clearInstanceCountByType(const std::string& instanceType) {
    m_NumInstancesByType[instanceType] = 0;
}

void Profiler::levelLoadStat(int curLevel) {
    StatsManager::event("profiling_mem_load0",
                        {{"planet_ID", curLevel}, {"memory", allocatedBytes()}, {"playTime", Clock::millis()}});
}

}  // namespace driftkin
