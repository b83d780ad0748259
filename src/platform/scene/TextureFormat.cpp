/*
 * Converts single pixels between premultiplied 32-bit colour and the two 16-bit formats, rescaling
 * each channel on its own so that zero and full colour channels survive a round trip.
 */
#include "platform/scene/TextureFormat.h"

namespace driftkin::scene {
namespace {

/// Moves a channel from the range 0 to `from` into the range 0 to `to`.
constexpr std::uint32_t rescale(std::uint32_t channel, std::uint32_t from, std::uint32_t to) {
    // The mask works because `from` is always one less than a power of two. Adding half of `from`
    // rounds to the nearest value: 200 from 255 to 31 gives 6327 / 255 = 24.
    return ((channel & from) * to + from / 2) / from;
}

}  // namespace

std::uint16_t packPixel(std::uint32_t pixel, TextureFormat format) {
    if (format == TextureFormat::kBgr565) {
        return static_cast<std::uint16_t>(rescale(pixel >> 16, 255, 31) << 11 | rescale(pixel >> 8, 255, 63) << 5 |
                                          rescale(pixel, 255, 31));
    }
    if (pixel == 0) return 0;
    return static_cast<std::uint16_t>(rescale(pixel >> 16, 255, 15) << 12 | rescale(pixel >> 8, 255, 15) << 8 |
                                      rescale(pixel, 255, 15) << 4 | rescale(pixel >> 24, 255, 15));
}

std::uint32_t unpackPixel(std::uint16_t packed, TextureFormat format) {
    if (format == TextureFormat::kBgr565) {
        return 0xFF000000 | rescale(packed >> 11, 31, 255) << 16 | rescale(packed >> 5, 63, 255) << 8 |
               rescale(packed, 31, 255);
    }
    // Alpha sits in the lowest four bits, below blue.
    return rescale(packed, 15, 255) << 24 | rescale(packed >> 12, 15, 255) << 16 | rescale(packed >> 8, 15, 255) << 8 |
           rescale(packed >> 4, 15, 255);
}

}  // namespace driftkin::scene
