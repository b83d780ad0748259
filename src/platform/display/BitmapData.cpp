/*
 * Keeps premultiplied pixels behind a shared pointer and copies them only when they are about to
 * change. Reading goes through `image`, which decodes the file again if the pixels were let go.
 * Writing goes through `writable`, which makes the pixels this buffer's own and forgets the file,
 * since the two no longer match. `changed` is dispatched last, so that listeners find the finished
 * pixels.
 */
#include "platform/display/BitmapData.h"

#include <stdexcept>

#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/PixelEffects.h"
#include "platform/display/detail/Renderer.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// When the matrix is refused, the callers paint nothing but still dispatch `changed`.
bool prepare(Canvas& canvas, const DrawOptions& options) {
    if (options.clipRect) canvas.clipTo(*options.clipRect);
    return canvas.setMatrix(options.matrix);
}

// Each number is cut by itself, towards zero: x 1.9 with width 2.9 becomes x 1 with width 2, which
// ends at 3 although the original ended at 4.8.
Rect truncated(const Rect& r) {
    return {std::trunc(r.x), std::trunc(r.y), std::trunc(r.width), std::trunc(r.height)};
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor) : m_Transparent(transparent) {
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
        throw std::invalid_argument("A bitmap cannot be " + std::to_string(width) + " x " + std::to_string(height));
    }
    // `stored` reads `m_Transparent`, which is therefore set before the body runs.
    m_Pixels = std::make_shared<Image>(Image::filled(width, height, stored(fillColor)));
    m_Width = width;
    m_Height = height;
}

// Members are initialised in the order of their declaration, `m_Pixels` first, so the size is read
// from the image in its new place.
BitmapData::BitmapData(Image image)
    : m_Pixels(std::make_shared<Image>(std::move(image))), m_Width(m_Pixels->width), m_Height(m_Pixels->height) {}

BitmapData::BitmapData(std::shared_ptr<const Image> pixels, std::shared_ptr<const Bytes> file)
    : m_Pixels(std::move(pixels)), m_File(std::move(file)) {
    if (!m_File) throw std::invalid_argument("Shared pixels need the file they were decoded from");
    if (!m_Pixels) m_Pixels = std::make_shared<const Image>(decodeImage(*m_File));
    // Kept apart from the pixels, so that the size is known without decoding while they are let
    // go.
    m_Width = m_Pixels->width;
    m_Height = m_Pixels->height;
}

// The reference holds only until the pixels are let go, replaced or disposed of. After `dispose`
// it is an empty image.
const Image& BitmapData::image() const {
    static const Image kNone;
    if (!m_Pixels && m_File) m_Pixels = std::make_shared<const Image>(decodeImage(*m_File));
    return m_Pixels ? *m_Pixels : kNone;
}

std::shared_ptr<const Image> BitmapData::sharedImage() const {
    // Called for its effect: it brings back pixels that were let go.
    image();
    return m_Pixels;
}

bool BitmapData::releasePixels() {
    // Without a file these pixels could not be had again.
    if (!m_File || !m_Pixels) return false;
    m_Pixels.reset();
    return true;
}

Image& BitmapData::writable() {
    // Pixels of a file may be shared through it, and pixels that another buffer holds are shared for certain: both are
    // copied first. Only a copy made here, or the pixels made by the first two constructors, are changed in place.
    if (m_File || m_Pixels.use_count() > 1) m_Pixels = std::make_shared<Image>(image());
    // Only after the copy, which may have had to decode this very file. From here on the pixels
    // cannot be let go.
    m_File.reset();
    if (!m_Pixels) m_Pixels = std::make_shared<Image>();
    return const_cast<Image&>(*m_Pixels);
}

// An opaque buffer ignores the given alpha: 0x00102030 is stored as 0xFF102030.
std::uint32_t BitmapData::stored(std::uint32_t color) const {
    return m_Transparent ? premultiply(color) : color | kOpaque;
}

Rect BitmapData::rect() const {
    return {0, 0, static_cast<double>(width()), static_cast<double>(height())};
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // Premultiplying rounds, so a colour written with a low alpha may read back slightly
    // different, and one with alpha 0 is lost.
    return x >= 0 && y >= 0 && x < width() && y < height() ? unpremultiply(image().at(x, y)) : 0;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t color) {
    fillRect({static_cast<double>(x), static_cast<double>(y), 1, 1}, color);
}

void BitmapData::fillRect(const Rect& area, std::uint32_t color) {
    const Rect inside = truncated(area).intersection(rect());
    // Nothing to fill, so shared pixels stay shared, yet listeners are still told.
    if (inside.isEmpty()) return changed.dispatch();
    Image& pixels = writable();
    for (int y = toInt(inside.y); y < inside.y + inside.height; ++y) {
        std::fill_n(&pixels.at(toInt(inside.x), y), toInt(inside.width), stored(color));
    }
    changed.dispatch();
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destination) {
    const Rect wanted = truncated(sourceRect);
    const double dx = std::trunc(destination.x) - wanted.x;
    const double dy = std::trunc(destination.y) - wanted.y;
    // The last rectangle is this buffer in the source's coordinates. Copying from x = 20 to x = 5
    // makes `dx` -15, so a target 100 wide accepts source columns 15 to 114.
    const Rect from = wanted.intersection(source.rect()).intersection({-dx, -dy, rect().width, rect().height});

    if (from.isEmpty()) return changed.dispatch();
    // Within one buffer the areas may overlap, and pixels already written would be read again; a
    // copy prevents that.
    const Image before = &source == this ? image() : Image{};
    const Image& pixels = &source == this ? before : source.image();
    Image& target = writable();
    const std::uint32_t forced = m_Transparent ? 0 : kOpaque;
    for (int y = toInt(from.y); y < from.y + from.height; ++y) {
        std::uint32_t* out = &target.at(toInt(from.x + dx), toInt(y + dy));
        for (int x = toInt(from.x); x < from.x + from.width; ++x) *out++ = pixels.at(x, y) | forced;
    }
    changed.dispatch();
}

Rect BitmapData::visibleBounds() const {
    Rect bounds;
    const Image& pixels = image();
    const auto shows = [](std::uint32_t pixel) { return (pixel & kOpaque) != 0; };
    for (int y = 0; y < height(); ++y) {
        const std::uint32_t* row = pixels.pixels.data() + static_cast<std::size_t>(y) * width();
        const std::uint32_t* end = row + width();
        const std::uint32_t* first = std::find_if(row, end, shows);
        if (first == end) continue;
        while (!shows(end[-1])) --end;
        // The backward search needs no limit, as it stops at `first` at the latest. Pixels showing
        // at 3 and 7 leave `end` at 8, a width of 5.
        bounds = bounds.united(
            {static_cast<double>(first - row), static_cast<double>(y), static_cast<double>(end - first), 1});
    }
    return bounds;
}

void BitmapData::draw(const DisplayObject& source, const DrawOptions& options) {
    if (image().empty()) return;
    // The canvas lives only as long as this `if`, so it is gone before listeners hear of the
    // change.
    if (Canvas canvas(writable()); prepare(canvas, options)) Renderer::draw(canvas, source, options.colorTransform);
    changed.dispatch();
}

void BitmapData::draw(const BitmapData& source, const DrawOptions& options) {
    if (image().empty()) return;
    // A copy, because the colour transform changes it in place; it also lets a buffer be drawn
    // onto itself.
    Image pixels = source.image();
    applyColorTransform(pixels, options.colorTransform);
    if (Canvas canvas(writable()); prepare(canvas, options)) canvas.drawImage(pixels, options.smoothing);
    changed.dispatch();
}

void BitmapData::dispose() {
    m_Pixels.reset();
    m_File.reset();
    m_Width = 0;
    m_Height = 0;
    changed.dispatch();
}

}  // namespace driftkin::display
