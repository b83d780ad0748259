#pragma once

#include <deque>

#include "engine/playfield/IsoVec.h"

namespace driftkin {

/// A grow-only pool of vectors that stay valid until the next `reset`.
class IsoVecScratchPool {
public:
    explicit IsoVecScratchPool(int dimension);

    IsoVec& alloc(const IsoVec& v = {});
    void reset();

private:
    std::deque<IsoVec> m_Pool;
    std::size_t m_Itr = 0;
};

}  // namespace driftkin
