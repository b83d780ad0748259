/*
 * Helpers for the tests that load libraries: an archive goes in as bytes, the clock and the run
 * loop are moved on by hand, and the finished future is unwrapped.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "tovin/display/Library.h"
#include "tovin/display/LibraryLoader.h"

namespace driftkin::tovin {

/// Long enough for a small library to load.
inline void runTicks(int ticks = 20) {
    for (int i = 0; i < ticks; ++i) {
        Clock::advance(1);
        RunLoop::turn();
    }
}

inline Ref<Future> loadArchive(Bytes archive, double scaleFactor = LibraryLoader::kSceneScaleFactor) {
    const auto future = LibraryLoader::loadBytes(std::move(archive), nullptr, scaleFactor);
    runTicks();
    return future;
}

inline Ref<Library> libraryOf(const Ref<Future>& future) {
    // EXPECT_TRUE does not end the test, so after a failed load the cast below still runs.
    EXPECT_TRUE(future->isSuccessful()) << future->error();
    return refCast<Library>(future->result());
}

inline auto ThrowsText(const std::string& text) {
    return testing::ThrowsMessage<std::exception>(testing::HasSubstr(text));
}

}  // namespace driftkin::tovin
