#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace driftkin {

/// A rectangle of pixels, row by row from the top left, each a premultiplied 0xAARRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    /// The decoders refuse anything larger.
    static constexpr int kMaxSide = 8192;

    static Image filled(int width, int height, std::uint32_t pixel = 0) {
        return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel)};
    }

    bool empty() const { return pixels.empty(); }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    bool operator==(const Image&) const = default;
};

std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t pixel);

/// Whether the bytes begin as a PNG or a JPEG file does.
bool looksLikeImage(std::span<const std::uint8_t> file);

/// Reads a PNG or JPEG file. Throws `DecodeError`.
Image decodeImage(std::span<const std::uint8_t> file);

std::vector<std::uint8_t> encodePng(const Image& image);

/// `quality` runs from 1 to 100. Transparent parts come out as if drawn over black.
std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality);

}  // namespace driftkin
