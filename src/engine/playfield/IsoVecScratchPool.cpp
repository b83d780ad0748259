/*
 * Hands out scratch vectors from a deque by a running index, which a reset rewinds to reuse them.
 */
#include "engine/playfield/IsoVecScratchPool.h"

namespace driftkin {

IsoVecScratchPool::IsoVecScratchPool(int dimension) : m_Pool(static_cast<std::size_t>(std::max(dimension, 0))) {}

IsoVec& IsoVecScratchPool::alloc(const IsoVec& v) {
    // Growing a deque at its end keeps references to earlier vectors valid.
    if (m_Itr >= m_Pool.size()) m_Pool.emplace_back();
    IsoVec& result = m_Pool[m_Itr++];
    result.copy(v);
    return result;
}

void IsoVecScratchPool::reset() {
    m_Itr = 0;
}

}  // namespace driftkin
