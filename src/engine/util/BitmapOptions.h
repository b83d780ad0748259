#pragma once

#include "platform/core/Core.h"
#include "platform/display/Effects.h"

namespace driftkin {

/// How `Utils::displayObjectToBitmap` draws.
struct BitmapOptions {
    display::ColorTransform colorTransform{};
    /// In the parent's coordinates; by default the object's bounds.
    std::optional<Rect> region{};
    bool smoothing = false;
    /// The box that the picture is scaled down to fit; by default the region's size.
    std::optional<double> destWidth{};
    std::optional<double> destHeight{};
};

struct TextBitmapOptions {
    double size = 18;
    std::uint32_t color = 0;
    BitmapOptions bitmap{};
};

}  // namespace driftkin
