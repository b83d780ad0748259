/*
 * Keeps the decoder itself instead of the picture, so each accessor looks at the decoder's current
 * content and has no copy here that `unload` would need to clear.
 */
#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"

namespace driftkin::tovin {

/// A decoded picture.
class LoadedImage : public Object {
public:
    explicit LoadedImage(display::Loader& decoder) : m_Decoder(decoder) {}

    /// Null after `unload`.
    Ref<display::Bitmap> bitmap() const { return refCast<display::Bitmap>(m_Decoder->content()); }
    Ref<display::BitmapData> bitmapData() const { return bitmap() ? bitmap()->bitmapData() : nullptr; }
    void unload() { m_Decoder->unload(); }

private:
    Ref<display::Loader> m_Decoder;
};

}  // namespace driftkin::tovin
