#pragma once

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
class BitmapData : public Object {
public:
    /// A side below 1 or above `Image::kMaxSide` throws `std::invalid_argument`.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    explicit BitmapData(Image image);

    int width() const { return m_Image.width; }
    int height() const { return m_Image.height; }
    Rect rect() const;
    bool transparent() const { return m_Transparent; }
    /// The premultiplied pixels, for textures and encoders.
    const Image& image() const { return m_Image; }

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

    Image m_Image;
    bool m_Transparent = true;
};

}  // namespace driftkin::display
