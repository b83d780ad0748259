#pragma once

#include "platform/core/Core.h"

namespace driftkin::pack {

/// Rectangles arranged in rows on as many pages as they need, with a gap that keeps filtering from mixing them.
struct AtlasLayout {
    static constexpr int kGap = 2;

    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Place {
        int page = 0;
        int x = 0;
        int y = 0;
    };

    /// Every size, with a gap on both sides, must fit into `maxSide`. Sizes of different `groups` (one number for each
    /// size, or none for a single group) never share a page, and each group's pages follow those of the group before.
    static AtlasLayout arrange(const std::vector<Size>& sizes, int maxSide, const std::vector<int>& groups = {});

    std::vector<Size> pages;
    /// In the order of the sizes.
    std::vector<Place> places;
};

}  // namespace driftkin::pack
