/*
 * Converts between single-level ATF files and 32-bit pictures. Decoding checks the fixed header
 * first, then inflates the stream behind it, which must give exactly the size that the header
 * implies, and widens each pixel. Encoding builds the pixel words and the header afresh from the
 * picture. Both directions share the offsets and `bytesPerPixel`, so a change of layout must reach
 * both.
 */
#include "platform/scene/CompressedTexture.h"

#include <bit>

#include "platform/codec/DecodeError.h"
#include "platform/codec/Deflate.h"

namespace driftkin::scene {
namespace {

constexpr std::uint8_t kSignature[] = {'A', 'T', 'F', 0, 0, 0, 0xFF, 1};
constexpr std::size_t kLengthOffset = 8;
constexpr std::size_t kFieldsOffset = 12;
constexpr std::size_t kHeaderSize = 16;
constexpr int kMaxLog2 = std::countr_zero(unsigned{driftkin::Image::kMaxSide});

std::size_t bytesPerPixel(TextureFormat format) {
    return format == TextureFormat::kBgra ? 4 : 2;
}

[[noreturn]] void refuse(const std::string& reason) {
    throw DecodeError("Invalid ATF data: " + reason);
}

// The size test has to come first, because the later ones read up to byte 15.
void checkHeader(const Bytes& file) {
    if (file.size() < kHeaderSize) refuse("the header is cut short");
    if (!std::equal(std::begin(kSignature), std::end(kSignature), file.begin())) refuse("unknown signature or version");
    std::size_t length = 0;
    for (std::size_t i = kLengthOffset; i < kFieldsOffset; ++i) length = length << 8 | file[i];
    // The stored length counts from byte 12: a stream of 100 bytes gives 104 in a file of 116.
    if (length != file.size() - kFieldsOffset) refuse("the file is not as long as it says");
    const std::uint8_t* fields = &file[kFieldsOffset];
    if (fields[0] > static_cast<int>(TextureFormat::kBgr565)) refuse("unknown pixel format");
    // Bounding both exponents here also keeps the shifts in `decode` in range.
    if (fields[1] > kMaxLog2 || fields[2] > kMaxLog2) refuse("the texture is too large");
    if (fields[3] != 1) refuse("there must be exactly one level");
}

}  // namespace

CompressedTexture CompressedTexture::decode(const Bytes& file) {
    checkHeader(file);
    const std::uint8_t* fields = &file[kFieldsOffset];
    const auto format = static_cast<TextureFormat>(fields[0]);
    const std::size_t stride = bytesPerPixel(format);
    // Adding exponents multiplies the sides: 8 by 4 pixels of 2 bytes is 2 << (3 + 2) = 64.
    const std::size_t size = stride << (fields[1] + fields[2]);
    const Bytes data = inflateZlib(std::span(file).subspan(kHeaderSize), size);
    // The loop below reads exactly `size` bytes, so no other length may pass.
    if (data.size() != size) refuse("pixels are missing");

    CompressedTexture texture{driftkin::Image::filled(1 << fields[1], 1 << fields[2]), format};
    std::uint32_t* pixel = texture.pixels.pixels.data();
    for (const std::uint8_t* in = data.data(), *end = in + size; in != end; in += stride) {
        // The first byte is the lowest: 12 34 56 FF (hex) becomes 0xFF563412 in a 32-bit format.
        const auto low = static_cast<std::uint16_t>(in[0] | in[1] << 8);
        *pixel++ = stride == 2 ? unpackPixel(low, format) : low | in[2] << 16 | std::uint32_t{in[3]} << 24;
    }
    return texture;
}

Bytes CompressedTexture::encode() const {
    const auto width = static_cast<unsigned>(pixels.width);
    const auto height = static_cast<unsigned>(pixels.height);
    // Zero has no single bit, so an empty picture is refused as well.
    if (!std::has_single_bit(width) || !std::has_single_bit(height)) {
        throw std::invalid_argument("The sides of a compressed texture must be powers of two");
    }
    const std::size_t stride = bytesPerPixel(format);
    Bytes data(pixels.pixels.size() * stride);
    std::uint8_t* out = data.data();
    for (const std::uint32_t pixel : pixels.pixels) {
        const std::uint32_t word = stride == 2 ? packPixel(pixel, format) : pixel;
        for (std::size_t i = 0; i < stride; ++i) *out++ = static_cast<std::uint8_t>(word >> 8 * i);
    }
    const Bytes stream = deflateZlib(data);

    Bytes file(std::begin(kSignature), std::end(kSignature));
    // Counts the four field bytes and the stream, which is what `checkHeader` compares.
    const std::size_t length = kHeaderSize - kFieldsOffset + stream.size();
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<std::uint8_t>(length >> shift));
    for (int field : {static_cast<int>(format), std::countr_zero(width), std::countr_zero(height), 1}) {
        file.push_back(static_cast<std::uint8_t>(field));
    }
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

}  // namespace driftkin::scene
