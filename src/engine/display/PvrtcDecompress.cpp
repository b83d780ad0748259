/*
 * Turns PVRTC blocks into a bitmap. Each 8-byte block holds two low-resolution colours, A and B,
 * and a 2-bit code for each of its 16 pixels. `pvrtcDecompress` checks the size and walks the
 * blocks; for each, `decodeWindow` interpolates A and B between four block centres and blends them
 * by the codes. The windows sit half a block off the grid and wrap at the edges, so together they
 * cover every pixel once.
 */
#include "engine/display/PvrtcDecompress.h"

#include <bit>

#include "platform/codec/DecodeError.h"
#include "platform/display/BitmapData.h"

namespace driftkin {
namespace {

constexpr int kBlockSide = 4;
constexpr int kHalfBlock = kBlockSide / 2;
constexpr int kMinSide = 2 * kBlockSide;
constexpr std::size_t kBlockBytes = 8;
constexpr int kAlpha = 3;
constexpr int kFullWeight = 8;
constexpr std::uint32_t kOpaqueAlpha = 0xF;

struct Block {
    std::uint32_t modulation;
    std::uint32_t colors;
};

/// How many eighths of colour B a pixel takes.
struct Modulation {
    int weight;
    bool punchedThrough;
};

/// The blocks of a texture, which wraps at its edges.
struct Blocks {
    std::span<const std::uint8_t> bytes;
    int columns;
    int rows;

    /// Interleaves the bits of row and column; what the longer side has more goes on top.
    std::size_t twiddleUV(int column, int row) const {
        // Both sides are powers of two, so this is the number of index bits that the shorter side
        // needs.
        const int sharedBits = std::countr_zero(static_cast<unsigned>(std::min(columns, rows)));
        // Only the longer side can have bits above the shared ones, so the OR passes them on
        // unchanged.
        int index = ((column | row) >> sharedBits) << (2 * sharedBits);
        for (int bit = 0; bit < sharedBits; ++bit) {
            // Row bits take the even places and column bits the odd ones. With 8 columns and 4
            // rows, column 5 and row 2 give 16 + 2 + 4 = 22.
            index |= ((row >> bit & 1) | (column >> bit & 1) << 1) << (2 * bit);
        }
        return static_cast<std::size_t>(index);
    }

    std::uint32_t getWord(std::size_t offset) const {
        std::uint32_t word = 0;
        // Reads little-endian on any machine: four rotations bring the first byte back to the
        // bottom, so 01 02 03 04 becomes 0x04030201.
        for (const std::uint8_t byte : bytes.subspan(offset, sizeof word)) word = std::rotr(word | byte, 8);
        return word;
    }

    Block at(int column, int row) const {
        // A column or row one past the end wraps to 0, which supplies the neighbours of the last
        // blocks.
        const std::size_t offset = twiddleUV((columns + column) % columns, (rows + row) % rows) * kBlockBytes;
        return {getWord(offset), getWord(offset + sizeof(std::uint32_t))};
    }
};

/// A colour channel of `width` bits, brought to five by repeating its top bits.
std::uint32_t channel(std::uint32_t word, int lowestBit, int width) {
    const std::uint32_t value = word >> lowestBit & ((1U << width) - 1);
    // The width must be 3, 4 or 5. Four bits 1001 become 10011, and three bits 101 become 10110;
    // five bits stay as they are.
    return value << (5 - width) | value >> (2 * width - 5);
}

/// One half of a colour word. Colour A gives up the lowest bit of its blue for the block's mode.
std::uint32_t unpackColor(std::uint32_t half, int missingBlueBits) {
    // The top bit selects 5 bits a channel without alpha. Otherwise there are 4 bits a channel and
    // 3 of alpha, doubled to the 4-bit scale, so that 7 becomes 14 and never the opaque 15.
    const bool opaque = (half & 0x8000) != 0;
    const int width = opaque ? 5 : 4;
    const std::uint32_t alpha = opaque ? kOpaqueAlpha : (half >> 12 & 7) << 1;
    return channel(half, 2 * width, width) << 24 | channel(half, width, width) << 16 |
           channel(half, missingBlueBits, width - missingBlueBits) << 8 | alpha;
}

// Colour A lies in the low half; the masks in `unpackColor` drop the high half.
std::uint32_t getColorA(const Block& block) {
    return unpackColor(block.colors, 1);
}

std::uint32_t getColorB(const Block& block) {
    return unpackColor(block.colors >> 16, 0);
}

Modulation modulationAt(const Block& block, int x, int y) {
    constexpr std::array<Modulation, 4> kStandard{{{0, false}, {3, false}, {5, false}, {8, false}}};
    constexpr std::array<Modulation, 4> kPunchThrough{{{0, false}, {4, false}, {4, true}, {8, false}}};
    // Codes run row by row from the lowest bits: pixel x 1, y 2 is found 18 bits up.
    const std::uint32_t code = block.modulation >> (2 * (y * kBlockSide + x)) & 3;
    // The lowest colour bit picks the table. In the second one, code 2 blends half and half but
    // makes the pixel transparent.
    return (block.colors & 1) != 0 ? kPunchThrough[code] : kStandard[code];
}

std::uint32_t blend(const PvrtcDecompress::Color& a, const PvrtcDecompress::Color& b, Modulation modulation) {
    const auto mix = [&](int i) {
        // For 100 in A, 200 in B and weight 3 this gives (500 + 600) / 8 = 137.
        return static_cast<std::uint32_t>((a[i] * (kFullWeight - modulation.weight) + b[i] * modulation.weight) /
                                          kFullWeight);
    };
    // Packs as 0xAARRGGBB, unlike the 0xRRGGBBAA of the block colours.
    return (modulation.punchedThrough ? 0 : mix(kAlpha)) << 24 | mix(0) << 16 | mix(1) << 8 | mix(2);
}

/// Decodes the pixels around the bottom right corner of a block.
void decodeWindow(const Blocks& blocks, int column, int row, display::BitmapData& bitmap) {
    const std::array around{blocks.at(column, row), blocks.at(column + 1, row), blocks.at(column, row + 1),
                            blocks.at(column + 1, row + 1)};
    const auto& [p, q, r, s] = around;
    PvrtcDecompress::Window a{};
    PvrtcDecompress::Window b{};
    PvrtcDecompress::interpolateColours(a, getColorA(p), getColorA(q), getColorA(r), getColorA(s));
    PvrtcDecompress::interpolateColours(b, getColorB(p), getColorB(q), getColorB(r), getColorB(s));

    for (std::size_t i = 0; i < a.size(); ++i) {
        // Counted from the first pixel of P.
        const int x = static_cast<int>(i) % kBlockSide + kHalfBlock;
        const int y = static_cast<int>(i) / kBlockSide + kHalfBlock;
        // Colours come from all four blocks, but the code comes from the one that contains the
        // pixel. For x 5, y 2 that is Q, at its own x 1, y 2.
        const Block& owner = around[y / kBlockSide * 2 + x / kBlockSide];
        // The remainder carries windows of the last column and row over to the opposite edge.
        bitmap.setPixel32((column * kBlockSide + x) % bitmap.width(), (row * kBlockSide + y) % bitmap.height(),
                          blend(a[i], b[i], modulationAt(owner, x % kBlockSide, y % kBlockSide)));
    }
}

bool isUsableSide(int side) {
    return side <= Image::kMaxSide && std::has_single_bit(static_cast<unsigned>(side));
}

}  // namespace

Ref<display::BitmapData> PvrtcDecompress::pvrtcDecompress(std::span<const std::uint8_t> bytes, int width, int height,
                                                          bool withAlpha) {
    // Raising comes before the length check, so even a 4 x 4 texture needs the 32 bytes of an 8 x
    // 8 one, and its bitmap is 8 x 8.
    width = std::max(width, kMinSide);
    height = std::max(height, kMinSide);
    if (!isUsableSide(width) || !isUsableSide(height)) throw DecodeError("PVRTC: the sides must be powers of two");
    const Blocks blocks{bytes, width / kBlockSide, height / kBlockSide};
    // Block indices stay below columns times rows, so this one check covers all later reads.
    // Surplus bytes are ignored.
    if (bytes.size() < kBlockBytes * blocks.columns * blocks.rows) throw DecodeError("PVRTC: the data is cut short");

    const auto bitmap = make<display::BitmapData>(width, height, withAlpha);
    for (int row = 0; row < blocks.rows; ++row) {
        for (int column = 0; column < blocks.columns; ++column) decodeWindow(blocks, column, row, *bitmap);
    }
    return bitmap;
}

void PvrtcDecompress::interpolateColours(Window& output, std::uint32_t p, std::uint32_t q, std::uint32_t r,
                                         std::uint32_t s) {
    for (int i = 0; i < std::ssize(output); ++i) {
        const int x = i % kBlockSide;
        const int y = i / kBlockSide;
        for (int c = 0; c <= kAlpha; ++c) {
            const auto of = [&](std::uint32_t color) { return static_cast<int>(color >> (8 * (kAlpha - c)) & 0xFF); };
            const int top = of(p) * (kBlockSide - x) + of(q) * x;
            // The weights of the four colours add up to 16. At x 0, y 0 the result is P alone,
            // since the window starts at the centre of P.
            const int bottom = of(r) * (kBlockSide - x) + of(s) * x;
            // Sixteen times the value: 8 bits of alpha or 9 of colour, widened again with its own top bits.
            const int sum = top * (kBlockSide - y) + bottom * y;
            // Full values reach 255: alpha 15 gives 240 + 15, and colour 31 gives 248 + 7.
            output[i][c] = c == kAlpha ? sum + (sum >> 4) : (sum >> 1) + (sum >> 6);
        }
    }
}

}  // namespace driftkin
