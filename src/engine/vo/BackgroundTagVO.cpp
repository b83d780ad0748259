/*
 * Binds text names to the members of a background layer record, so that generic code can read and
 * fill it.
 */
#include "engine/vo/BackgroundTagVO.h"

#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

// FilenameTagVO is only declared in the record's header; its full definition is included here for
// the filenameTag reference.
void BackgroundTagVO::describe(Members<BackgroundTagVO>& m) {
    m.field("layer", &BackgroundTagVO::layer)
        .field("type", &BackgroundTagVO::type)
        .field("filenameTag", &BackgroundTagVO::filenameTag)
        .field("scrollFactor", &BackgroundTagVO::scrollFactor)
        .field("scale", &BackgroundTagVO::scale)
        .field("primaryColor", &BackgroundTagVO::primaryColor)
        .field("secondaryColor", &BackgroundTagVO::secondaryColor)
        .field("tileMethod", &BackgroundTagVO::tileMethod)
        .field("xPercent", &BackgroundTagVO::xPercent)
        .field("yPercent", &BackgroundTagVO::yPercent)
        .field("regionList", &BackgroundTagVO::regionList);
}

}  // namespace driftkin
