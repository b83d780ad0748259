#pragma once

#include <memory>
#include <optional>

#include "platform/codec/Image.h"
#include "platform/core/Core.h"
#include "platform/display/Effects.h"

namespace driftkin::display {

class DisplayObject;

struct DrawOptions {
    Matrix matrix = {};  ///< From the source's own coordinates to pixels.
    ColorTransform colorTransform = {};
    std::optional<Rect> clipRect = {};
    bool smoothing = false;  ///< For a source that is pixels.
};

/// A pixel buffer. Colours passed in and out are 0xAARRGGBB, not premultiplied.
///
/// Pixels decoded from a picture file can be shared by several buffers, each of which copies them before its first
/// change, and can be let go while unchanged, to be decoded again from the file when next read.
class BitmapData : public Object {
public:
    /// A side below 1 or above `Image::kMaxSide` throws `std::invalid_argument`.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    explicit BitmapData(Image image);
    /// `pixels` were decoded from `file`, which a null `pixels` decodes at once; throws `DecodeError`.
    BitmapData(std::shared_ptr<const Image> pixels, std::shared_ptr<const Bytes> file);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    Rect rect() const;
    bool transparent() const { return m_Transparent; }
    /// The premultiplied pixels, for textures and encoders; decoded again when they were let go.
    const Image& image() const;
    /// The same pixels, to share with another buffer.
    std::shared_ptr<const Image> sharedImage() const;
    /// The picture file that the pixels were decoded from, until they change; null for pixels made otherwise.
    const std::shared_ptr<const Bytes>& sourceFile() const { return m_File; }
    /// Lets go of the pixels when they can be decoded again from their file, and tells whether it did.
    bool releasePixels();
    bool holdsPixels() const { return m_Pixels != nullptr; }

    /// 0 outside the buffer.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t color);
    void fillRect(const Rect& area, std::uint32_t color);
    /// Replaces pixels; it does not blend.
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destination);
    /// The smallest rectangle that holds every pixel that is not fully transparent.
    Rect visibleBounds() const;

    /// Draws over the present pixels, with the source's filters but without its own placement, colour and visibility.
    void draw(const DisplayObject& source, const DrawOptions& options = {});
    void draw(const BitmapData& source, const DrawOptions& options = {});

    /// Frees the pixels, leaving a buffer of 0 x 0.
    void dispose();

    Signal<> changed;

private:
    std::uint32_t stored(std::uint32_t color) const;
    /// The pixels as this buffer's own, to change.
    Image& writable();

    mutable std::shared_ptr<const Image> m_Pixels;
    std::shared_ptr<const Bytes> m_File;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Transparent = true;
};

}  // namespace driftkin::display
