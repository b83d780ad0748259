#pragma once

#include "engine/util/CurryCallbackObject.h"

namespace driftkin {

namespace display {
class Loader;
}

/// Joins several loads: calls `onComplete` once, when all have reported or none has made progress for too long.
/// Hand each load `completion(join, &SyncCurryCallbackObject::report)`, as its completion and its error callback.
class SyncCurryCallbackObject : public CurryCallbackObject {
public:
    static constexpr int DEFAULT_TIMEOUT = 15000;

    explicit SyncCurryCallbackObject(int pendingCount);
    void start() override;

    /// Counts one completion; the last one calls `onComplete` at once. `funcHandle` does the same, but does not keep
    /// this object alive.
    void report();
    /// `report` as a listener of "complete" or "ioError". It unsubscribes, and ends the time-out watch.
    void reportEvent(Event& event);
    /// Counts one completion; the last one calls `onComplete` on the next frame.
    void decrementAndTest();

    /// The loader's progress postpones the time-out, which unloads it.
    void addLoader(display::Loader& loader);
    /// In milliseconds. 0 or less switches the time-out off for good.
    void setTimeout(int timeout);
    int getPendingCount() const { return pendingCount; }

private:
    void onSecond();
    void onLoaderProgress();
    void onLoaderComplete(Event& event);
    void stopWatching();
    void release(display::Loader& loader);
    void finish();
    void completeOnNextFrame();
    void onNextFrame();

    int _timeout = DEFAULT_TIMEOUT;
    int pendingCount;
    std::int64_t lastProgressTime = 0;
    std::vector<Ref<display::Loader>> loaders;
    bool m_Finished = false;
    /// Listeners are weak, so this keeps a completion that waits for the next frame from being lost.
    Ref<Object> m_SelfUntilNextFrame;
};

}  // namespace driftkin
