/*
 * Packs rectangles into rows, tallest first, so that the first of a row sets its height. arrange()
 * splits the sizes by group, has arrangeGroup() lay out each group as if it were alone, then puts
 * the places back at the indices of the input and the pages one after another. The width of the
 * rows is chosen once for each group, by rowLimit().
 */
#include "pack/art/AtlasLayout.h"

#include <numeric>

namespace driftkin::pack {
namespace {

/// A width at which the rows make about a square.
int rowLimit(const std::vector<AtlasLayout::Size>& sizes, int maxSide) {
    constexpr double kSlack = 1.15;
    double area = 0;
    int widest = 0;
    for (const auto& [width, height] : sizes) {
        area += (width + AtlasLayout::kGap) * (height + AtlasLayout::kGap);
        widest = std::max(widest, width);
    }
    // Four sizes of 30 by 30 take 4 * 32 * 32 = 4096, whose root 64 times 1.15 is 73.6: two fit in
    // a row, and the page becomes 66 by 66. The lower bound keeps room for the widest.
    return clampTo(toInt(std::sqrt(area) * kSlack), widest + 2 * AtlasLayout::kGap, maxSide);
}

/// One group on pages of its own.
AtlasLayout arrangeGroup(const std::vector<AtlasLayout::Size>& sizes, int maxSide) {
    using Size = AtlasLayout::Size;
    using Place = AtlasLayout::Place;
    constexpr int kGap = AtlasLayout::kGap;
    std::vector<std::size_t> tallestFirst(sizes.size());
    std::iota(tallestFirst.begin(), tallestFirst.end(), 0);
    std::ranges::stable_sort(tallestFirst, std::greater{}, [&](std::size_t i) { return sizes[i].height; });

    AtlasLayout layout{.pages = {}, .places = std::vector<Place>(sizes.size())};
    const int limit = rowLimit(sizes, maxSide);
    Place next{0, kGap, kGap};
    for (const std::size_t i : tallestFirst) {
        const Size padded{sizes[i].width + kGap, sizes[i].height + kGap};
        // The limit has room for the widest, so the first rectangle, for which no page exists yet,
        // does not enter this branch.
        if (next.x + padded.width > limit) next = {next.page, kGap, layout.pages.back().height};
        // Only the first of a row can overflow the page, since those after it are no taller.
        if (next.y + padded.height > maxSide) next = {next.page + 1, kGap, kGap};
        layout.pages.resize(next.page + 1);
        layout.places[i] = next;
        next.x += padded.width;
        Size& page = layout.pages.back();
        page = {std::max(page.width, next.x), std::max(page.height, next.y + padded.height)};
    }
    return layout;
}

}  // namespace

AtlasLayout AtlasLayout::arrange(const std::vector<Size>& sizes, int maxSide, const std::vector<int>& groups) {
    if (groups.empty()) return arrangeGroup(sizes, maxSide);
    if (groups.size() != sizes.size()) throw std::invalid_argument("a layout needs one group for each size");
    std::vector<int> order;
    for (const int group : groups) {
        if (std::ranges::find(order, group) == order.end()) order.push_back(group);
    }
    AtlasLayout layout{.pages = {}, .places = std::vector<Place>(sizes.size())};
    for (const int group : order) {
        std::vector<std::size_t> members;
        std::vector<Size> groupSizes;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (groups[i] != group) continue;
            members.push_back(i);
            groupSizes.push_back(sizes[i]);
        }
        const AtlasLayout part = arrangeGroup(groupSizes, maxSide);
        // Taken before the pages are added: after two earlier pages, this group's page 0 becomes
        // page 2.
        const int firstPage = static_cast<int>(layout.pages.size());
        for (std::size_t k = 0; k < members.size(); ++k) {
            layout.places[members[k]] = part.places[k];
            layout.places[members[k]].page += firstPage;
        }
        layout.pages.insert(layout.pages.end(), part.pages.begin(), part.pages.end());
    }
    return layout;
}

}  // namespace driftkin::pack
