/*
 * Stores bins in a two-level table, where the key's quotient by 256 picks the page and its
 * remainder the slot: key 773 is page 3, slot 5.
 */
#include "engine/playfield/SortGridVO.h"

#include "engine/objects/Tile.h"

namespace driftkin {

SortGridVO::Bin& SortGridVO::allocateTileVector(std::uint32_t key) {
    const std::size_t page = key / kBinsPerPage;
    if (page >= m_SortBins.size()) m_SortBins.resize(page + 1);
    if (!m_SortBins[page]) m_SortBins[page] = std::make_unique<std::array<std::unique_ptr<Bin>, kBinsPerPage>>();
    auto& bin = (*m_SortBins[page])[key % kBinsPerPage];
    // Replaces any bin already under this key, so pointers to the old one dangle. Growing the page
    // table leaves other bins in place.
    bin = std::make_unique<Bin>();
    return *bin;
}

SortGridVO::Bin* SortGridVO::getTileVector(std::uint32_t key) {
    const std::size_t page = key / kBinsPerPage;
    if (page >= m_SortBins.size() || !m_SortBins[page]) return nullptr;
    return (*m_SortBins[page])[key % kBinsPerPage].get();
}

std::vector<SortGridVO::Bin*> SortGridVO::bins() const {
    std::vector<Bin*> made;
    for (const auto& page : m_SortBins) {
        if (!page) continue;
        for (const auto& bin : *page) {
            if (bin) made.push_back(bin.get());
        }
    }
    return made;
}

}  // namespace driftkin
