#pragma once

#include <cstdint>

namespace driftkin::scene {

/// How the GPU stores a texture. The values are those of compressed texture files.
enum class TextureFormat : std::uint8_t {
    kBgra = 0,      ///< 8 bits per channel
    kBgra4444 = 1,  ///< 16 bits with alpha
    kBgr565 = 2,    ///< 16 bits, opaque
};

/// Trilinear smoothing needs mip maps, and is bilinear without them.
enum class Smoothing : std::uint8_t { kNone, kBilinear, kTrilinear };

/// Rounds a premultiplied 0xAARRGGBB pixel to one of the 16-bit formats, red in the top bits.
std::uint16_t packPixel(std::uint32_t pixel, TextureFormat format);
std::uint32_t unpackPixel(std::uint16_t packed, TextureFormat format);

}  // namespace driftkin::scene
