#pragma once

#include <array>
#include <span>

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class BitmapData;
}

/// Decodes PVRTC texture data of 4 bits per pixel on the processor.
class PvrtcDecompress {
public:
    /// Red, green, blue and alpha.
    using Color = std::array<int, 4>;
    /// 4 x 4 pixels, row by row.
    using Window = std::array<Color, 16>;

    PvrtcDecompress() = delete;

    /// Sides below 8 are raised to 8. Throws `DecodeError` for a side that is no power of two, or too few bytes.
    static Ref<display::BitmapData> pvrtcDecompress(std::span<const std::uint8_t> bytes, int width, int height,
                                                    bool withAlpha = false);
    /// Spreads the colours of four neighbouring blocks, P and Q above R and S, over the window between their centres.
    /// They come as 0xRRGGBBAA with 5-bit colour and 4-bit alpha values, and leave with 8 bits a channel.
    static void interpolateColours(Window& output, std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s);
};

}  // namespace driftkin
