/*
 * Counts down pending loads and runs the callback when none is left or progress has stopped for
 * too long. Both ends pass through `finish`, whose flag keeps later reports from completing again
 * and which drops the timer and loader listeners. The last `report` calls back at once, while
 * `decrementAndTest` and the time-out wait for the next frame. `start` has to run first, since it
 * sets up `funcHandle` and the time-out watch.
 */
#include "engine/util/SyncCurryCallbackObject.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Loader.h"
#include "platform/io/IoEvents.h"
#include "platform/scene/Stage.h"

namespace driftkin {

using Join = SyncCurryCallbackObject;

// The count must be at least 1: from 0, the first report goes to -1 and misses the test for zero.
SyncCurryCallbackObject::SyncCurryCallbackObject(int count) : pendingCount(count) {}

void SyncCurryCallbackObject::start() {
    funcHandle = weakly(this, &Join::report);
    // The time-out is measured from here until a loader reports progress.
    lastProgressTime = TimeManager::getTime();
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &Join::onSecond);
}

void SyncCurryCallbackObject::report() {
    if (--pendingCount != 0 || m_Finished) return;
    finish();
    if (const auto done = std::exchange(onComplete, nullptr)) done();
}

void SyncCurryCallbackObject::reportEvent(Event& event) {
    if (const auto source = refCast<EventDispatcher>(event.target())) {
        source->removeEventListener(display::Loader::kEventComplete, this, &Join::reportEvent);
        source->removeEventListener(display::Loader::kEventError, this, &Join::reportEvent);
    }
    stopWatching();
    report();
}

void SyncCurryCallbackObject::decrementAndTest() {
    if (--pendingCount == 0 && !m_Finished) completeOnNextFrame();
}

void SyncCurryCallbackObject::addLoader(display::Loader& loader) {
    // `stopWatching` has already run by then, so the new listeners would not be released by it.
    if (m_Finished) return;
    loaders.push_back(&loader);
    loader.addEventListener(ProgressEvent::kProgress, this, &Join::onLoaderProgress);
    loader.addEventListener(display::Loader::kEventComplete, this, &Join::onLoaderComplete, {.priority = 1});
}

void SyncCurryCallbackObject::setTimeout(int timeout) {
    _timeout = timeout;
    if (timeout <= 0) TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &Join::onSecond);
}

void SyncCurryCallbackObject::onSecond() {
    // With the default, progress at 2000 survives a tick at 17000, where the gap is exactly 15000,
    // and times out at 18000.
    if (TimeManager::getTime() - lastProgressTime <= _timeout) return;
    // Works on a copy, because events raised by an unload may remove loaders from the list.
    for (const auto& loader : Utils::copyList(loaders)) loader->unload();
    completeOnNextFrame();
}

void SyncCurryCallbackObject::onLoaderProgress() {
    lastProgressTime = TimeManager::getTime();
}

void SyncCurryCallbackObject::onLoaderComplete(Event& event) {
    const auto loader = refCast<display::Loader>(event.target());
    release(*loader);
    Utils::removeElement(loaders, loader);
}

void SyncCurryCallbackObject::stopWatching() {
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &Join::onSecond);
    // The list is emptied before the loop, so a second call finds nothing to release.
    for (const auto& loader : std::exchange(loaders, {})) release(*loader);
}

void SyncCurryCallbackObject::release(display::Loader& loader) {
    loader.removeEventListener(ProgressEvent::kProgress, this, &Join::onLoaderProgress);
    loader.removeEventListener(display::Loader::kEventComplete, this, &Join::onLoaderComplete);
}

void SyncCurryCallbackObject::finish() {
    m_Finished = true;
    stopWatching();
}

void SyncCurryCallbackObject::completeOnNextFrame() {
    finish();
    // If the unloads in `onSecond` already led to completion through `report`, the callback is
    // gone and nothing is scheduled.
    if (!onComplete) return;
    m_SelfUntilNextFrame = this;
    Globals::stage->addEventListener(Event::ENTER_FRAME, this, &Join::onNextFrame);
}

void SyncCurryCallbackObject::onNextFrame() {
    Globals::stage->removeEventListener(Event::ENTER_FRAME, this, &Join::onNextFrame);
    m_SelfUntilNextFrame = nullptr;
    if (const auto done = std::exchange(onComplete, nullptr)) done();
}

}  // namespace driftkin
