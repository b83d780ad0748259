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

    int maxIndex() const { return m_MaxIndex; }

private:
    int m_MaxIndex;
    int m_WordLength;
    std::vector<std::uint32_t> m_Data;
};

}  // namespace driftkin
