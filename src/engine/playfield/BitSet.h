#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A fixed number of bits, used to hand out ids and to mark them.
class BitSet {
public:
    explicit BitSet(int maxIndex);

    void reset();
    void setIndex(int index, bool value = true);
    /// False for an index outside the set.
    bool getIndex(int index) const;
    /// Sets the lowest clear bit and returns its index, or -1 when every bit is set.
    int allocate();

    /// The number of bits asked for.
    int maxIndex;
    /// Whole words of 32 bits, at least one.
    int wordLength;
    /// Bit b of word w is index w * 32 + b.
    std::vector<std::uint32_t> data;
};

}  // namespace driftkin
