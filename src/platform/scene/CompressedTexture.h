#pragma once

#include "platform/codec/Image.h"
#include "platform/core/Core.h"
#include "platform/scene/TextureFormat.h"

namespace driftkin::scene {

/// The content of an ".atf" file: a picture whose sides are powers of two, stored in a GPU format.
///
///     0   "ATF", three zero bytes, 0xFF, version 1
///     8   the number of bytes after this field (32 bits, big-endian)
///     12  format, log2 of the width, log2 of the height, number of levels (1; mip maps are generated)
///     16  a zlib stream of the premultiplied pixels, row by row, as little-endian words of 32 or 16 bits
struct CompressedTexture {
    driftkin::Image pixels;
    TextureFormat format = TextureFormat::kBgra;

    /// Throws `DecodeError`, saying what is wrong, for anything but a whole and consistent file.
    static CompressedTexture decode(const Bytes& file);
    /// Throws `std::invalid_argument` unless both sides are powers of two.
    Bytes encode() const;
};

}  // namespace driftkin::scene
