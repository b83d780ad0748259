#include "engine/playfield/SortGridVO.h"

#include "engine/objects/Tile.h"

namespace driftkin {

std::vector<Ref<Tile>>& SortGridVO::allocateTileVector(std::uint32_t key) {
    if (key >= m_SortBins.size()) m_SortBins.resize(key + 1);
    m_SortBins[key] = std::make_unique<std::vector<Ref<Tile>>>();
    return *m_SortBins[key];
}

std::vector<Ref<Tile>>* SortGridVO::getTileVector(std::uint32_t key) {
    return key < m_SortBins.size() ? m_SortBins[key].get() : nullptr;
}

}  // namespace driftkin
