#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class DisplayObject;
}
namespace scene {
class DisplayObject;
}

struct FilenameTagVO;

/// One layer of the background behind a level.
struct BackgroundTagVO : Object {
    static constexpr char TYPE_FILL[] = "fill";
    static constexpr char TYPE_TILE[] = "tile";
    static constexpr char TYPE_SINGLE[] = "single";
    static constexpr char TILE_METHOD_HORIZONTAL[] = "horizontal";
    static constexpr char TILE_METHOD_VERTICAL[] = "vertical";
    static constexpr char TILE_METHOD_BIDIRECTIONAL[] = "bidirectional";

    int layer = 0;
    std::string type;
    Ref<FilenameTagVO> filenameTag;
    /// 0 stands still, 1 follows the camera fully.
    double scrollFactor = 1;
    double scale = 1;
    /// The top and the bottom of a fill, as 0xRRGGBB.
    std::uint32_t primaryColor = 0;
    std::uint32_t secondaryColor = 0;
    std::string tileMethod;
    /// Where a strip lies, as a fraction of the free width or height.
    double xPercent = 0;
    double yPercent = 0;
    /// The regions that show the layer.
    std::vector<int> regionList;

    static void describe(Members<BackgroundTagVO>& m);
};

/// A background layer while its level is loaded.
struct BackgroundClipVO : Object {
    double maxWidth = 0;
    double maxHeight = 0;
    Ref<scene::DisplayObject> clip;
    /// The loaded art, released once it has been drawn into `clip`.
    Ref<display::DisplayObject> clipFile;
    Ref<BackgroundTagVO> tag;
};

}  // namespace driftkin
