#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "support/game/Journey.h"

namespace driftkin::test {

/// A window size that the game is tried at.
struct WindowSize {
    int width;
    int height;
};

/// A journey played once in a window of each size of `kWindowSizes`.
class SizedJourney : public Journey, public testing::WithParamInterface<WindowSize> {
public:
    SizedJourney() {
        m_StageWidth = GetParam().width;
        m_StageHeight = GetParam().height;
    }
};

/// The smallest window the game is laid out for, a wide one, and a large one.
inline const auto kWindowSizes = testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}, WindowSize{2048, 1536});

/// "1024x768", as the test's name ends.
inline std::string windowSizeName(const testing::TestParamInfo<WindowSize>& info) {
    return fmt::format("{}x{}", info.param.width, info.param.height);
}

}  // namespace driftkin::test
