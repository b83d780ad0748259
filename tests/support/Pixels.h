#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdint>

namespace driftkin {

/// Matches a 0xAARRGGBB pixel, allowing each channel the rounding that drivers differ by.
MATCHER_P(IsColor, expected, fmt::format("is about {:08X}", expected)) {
    *result_listener << fmt::format("which is {:08X}", arg);
    for (const int shift : {0, 8, 16, 24}) {
        const auto channel = [shift](std::uint32_t pixel) { return static_cast<int>(pixel >> shift & 0xFF); };
        if (std::abs(channel(arg) - channel(expected)) > 2) return false;
    }
    return true;
}

}  // namespace driftkin
