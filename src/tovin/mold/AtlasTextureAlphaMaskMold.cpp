/*
 * Builds, stores and queries a grid of opacity bits. `fromBitmapData` samples the picture cell by
 * cell, then packs the same cells twice: into 32-bit words for lookup and into 6-bit digits for
 * JSON. `fromJSON` turns the digits back into words. Both packings go through `groupBits`, which
 * puts the first bit at the top, and `isOpaqueParametric` depends on that order.
 */
#include "tovin/mold/AtlasTextureAlphaMaskMold.h"

#include "tovin/mold/MoldFields.h"

namespace driftkin::tovin {
namespace {

constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kDigitBits = 6;
constexpr std::size_t kWordBits = 32;

/// An incomplete last group is dropped.
std::vector<std::uint32_t> groupBits(const std::vector<bool>& bits, std::size_t groupSize) {
    std::vector<std::uint32_t> groups(bits.size() / groupSize);
    for (std::size_t i = 0; i < groups.size() * groupSize; ++i) {
        // Each bit enters from the right, so the first of a group ends up highest: 0, 0, 0, 0, 1,
        // 0 gives 2, the digit 'C'.
        groups[i / groupSize] = groups[i / groupSize] << 1 | (bits[i] ? 1 : 0);
    }
    return groups;
}

std::vector<bool> bitsOfDigits(const std::string& text) {
    std::vector<bool> bits;
    for (const char character : text) {
        // In UTF-8 the later bytes of a character have the form 10xxxxxx. Skipping them makes a
        // multi-byte character count as one digit.
        const bool continuesCharacter = (character & 0xC0) == 0x80;
        if (continuesCharacter) continue;
        const std::size_t digit = kDigits.find(character);
        // A character outside the alphabet adds six zero bits, so the cells after it keep their
        // places.
        for (std::size_t bit = kDigitBits; bit-- > 0;) bits.push_back(digit != kDigits.npos && (digit >> bit & 1));
    }
    return bits;
}

std::size_t roundUp(std::size_t count, std::size_t step) {
    return (count + step - 1) / step * step;
}

int cellsAlong(double side, double quality) {
    // For a side of 10, quality 0.25 gives ceil(2.5) = 3 cells, quality 4 also gives ceil(2.5) =
    // 3, and quality -5 gives 5. The minimum below prevents more cells than pixels.
    const double cells = quality < 0 ? -quality : std::ceil(quality <= 1 ? side * quality : side / quality);
    return std::max(0, toInt(std::min(cells, side)));
}

/// Whether the mean alpha of the area rounds to more than 0.
bool isVisible(const Image& image, const Rect& area) {
    // A cell may have fractional edges, so the area is widened to whole pixels and clipped to the
    // image.
    const int left = std::max(0, toInt(area.left()));
    const int top = std::max(0, toInt(area.top()));
    const int right = std::min(image.width, toInt(std::ceil(area.right())));
    const int bottom = std::min(image.height, toInt(std::ceil(area.bottom())));
    double alpha = 0;
    for (int y = top; y < bottom; ++y) {
        // The top byte of a pixel is its alpha.
        for (int x = left; x < right; ++x) alpha += image.at(x, y) >> 24;
    }
    return roundHalfUp(alpha / (area.width * area.height)) > 0;
}

}  // namespace

bool AtlasTextureAlphaMaskMold::isOpaqueParametric(double u, double v) const {
    // Multiplying by the side minus 1 puts 0 and 1 on the outer cells. In a grid 5 wide and 3
    // high, u = 1 and v = 0.5 give 1 * 5 + 4 = cell 9, which is bit 22 of word 0.
    const std::uint32_t cell = toUint(roundHalfUp(v * (height - 1.0)) * width + roundHalfUp(u * (width - 1.0)));
    // The size is compared before the word is read; a cell beyond the stored bits is not opaque.
    return cell / kWordBits < bits.size() && (bits[cell / kWordBits] >> (kWordBits - 1 - cell % kWordBits) & 1);
}

AtlasTextureAlphaMaskMold AtlasTextureAlphaMaskMold::fromBitmapData(const Image& image, const Rect& region,
                                                                    double quality) {
    if (quality == 0) throw std::invalid_argument("Attempt to create alphaMask with quality 0");
    AtlasTextureAlphaMaskMold mask{.width = cellsAlong(region.width, quality),
                                   .height = cellsAlong(region.height, quality)};
    std::vector<bool> cells;
    for (int row = 0; row < mask.height; ++row) {
        for (int column = 0; column < mask.width; ++column) {
            // Divided inside the loops, which do not run when either side has no cells, so the
            // divisor is never 0.
            const Point cell{region.width / mask.width, region.height / mask.height};
            cells.push_back(isVisible(image, {region.x + column * cell.x, region.y + row * cell.y, cell.x, cell.y}));
        }
    }
    // `groupBits` drops an incomplete group, so the cells are padded to whole words and then to
    // whole digits. 15 cells grow to 32 and then 36 bits: one word and six digits.
    cells.resize(roundUp(roundUp(cells.size(), kWordBits), kDigitBits));
    mask.bits = groupBits(cells, kWordBits);
    mask.bitsString.emplace();
    for (const std::uint32_t digit : groupBits(cells, kDigitBits)) *mask.bitsString += kDigits[digit];
    return mask;
}

AtlasTextureAlphaMaskMold AtlasTextureAlphaMaskMold::fromJSON(const Value& object) {
    AtlasTextureAlphaMaskMold mask{.width = require(object, "width").asInt(),
                                   .height = require(object, "height").asInt(),
                                   .bitsString = require(object, "bitsString").asText()};
    // The padding beyond the last whole word is dropped here: six digits are 36 bits and give one
    // word.
    mask.bits = groupBits(bitsOfDigits(*mask.bitsString), kWordBits);
    return mask;
}

Value AtlasTextureAlphaMaskMold::toJSON() const {
    return ValueMap{{"width", width}, {"height", height}, {"bitsString", bitsString ? Value(*bitsString) : Value()}};
}

XmlNode AtlasTextureAlphaMaskMold::toXML() const {
    return xmlElement("texture", toJSON().map());
}

}  // namespace driftkin::tovin
