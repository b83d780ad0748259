/*
 * Packs flags into 32-bit words: an index splits into a word (index / 32) and a bit within it
 * (index % 32).
 */
#include "engine/playfield/BitSet.h"

namespace driftkin {

namespace {

constexpr int kBitsPerWord = 32;

}  // namespace

BitSet::BitSet(int bits)
    : maxIndex(bits), wordLength(std::max(bits / kBitsPerWord, 1)), data(static_cast<std::size_t>(wordLength), 0) {}

void BitSet::reset() {
    std::fill(data.begin(), data.end(), 0);
}

void BitSet::setIndex(int index, bool value) {
    // Index 37 lands in word 1, bit 5. Negatives need their own test, since -5 / 32 is 0 and would
    // pass the second one.
    if (index < 0 || index / kBitsPerWord >= wordLength) return;
    const std::uint32_t bit = 1U << (index % kBitsPerWord);
    std::uint32_t& word = data[static_cast<std::size_t>(index / kBitsPerWord)];
    word = value ? (word | bit) : (word & ~bit);
}

bool BitSet::getIndex(int index) const {
    if (index < 0 || index / kBitsPerWord >= wordLength) return false;
    return (data[static_cast<std::size_t>(index / kBitsPerWord)] >> (index % kBitsPerWord) & 1U) != 0;
}

// Scans from index 0 and skips full words whole, so a cleared low index is handed out again first.
int BitSet::allocate() {
    for (int w = 0; w < wordLength; ++w) {
        std::uint32_t& word = data[static_cast<std::size_t>(w)];
        if (word == 0xFFFFFFFFU) continue;
        for (int b = 0; b < kBitsPerWord; ++b) {
            if ((word >> b & 1U) == 0) {
                word |= 1U << b;
                return w * kBitsPerWord + b;
            }
        }
    }
    return -1;
}

}  // namespace driftkin
