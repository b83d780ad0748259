/*
 * Carries pictures between the classic display list, the GPU scene and plain bitmaps. Classic
 * objects and texts are drawn into a bitmap that becomes a texture, and the image makers wrap such
 * a texture in a `DisposableImage`, which the caller must dispose. GPU objects go the other way,
 * into a render texture or back into pixels. Both directions use `Frame` to size the picture and
 * move its corner to the first pixel. The rest are small helpers for the scene tree, filters and
 * events, and two flags shared by the whole process.
 */
#include "engine/display/GpuUtils.h"

#include "engine/util/TextUtils.h"
#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"
#include "platform/scene/Filter.h"
#include "platform/scene/RenderTexture.h"
#include "platform/scene/Scene.h"

namespace driftkin {
namespace {

constexpr int kEmptyTextureSize = 64;
constexpr std::uint32_t kAlphaMask = 0xFF000000;

bool s_InBackground = false;
bool s_NeedsContextRestore = false;

/// The pixels that a picture of an area needs, and the shift that brings the area's corner to the first of them.
struct Frame {
    // Sides are rounded up so that a part of a pixel is not cut off, and are at least 1 so that a
    // flat area still gives a picture. An area at (-5.5, 2) of 10.2 by 0 becomes 11 by 1 pixels,
    // shifted by (5.5, -2).
    explicit Frame(const Rect& area)
        : width(std::max(toInt(std::ceil(area.width)), 1)),
          height(std::max(toInt(std::ceil(area.height)), 1)),
          shift{1, 0, 0, 1, -area.x, -area.y} {}

    int width;
    int height;
    Matrix shift;
};

// Walks the children from last to first, so what is drawn on top comes first in the list. The
// point stays in global coordinates all the way down, as each child converts it for itself. A
// container that fails its hit test hides its whole branch, and one that passes is searched but
// not listed.
void collectLeavesUnder(const scene::Container& root, Point point, std::vector<Ref<scene::DisplayObject>>& leaves) {
    for (auto child = root.children().rbegin(); child != root.children().rend(); ++child) {
        if (!(*child)->hitTest((*child)->globalToLocal(point))) continue;
        if (const auto branch = refCast<scene::Container>(*child)) {
            collectLeavesUnder(*branch, point, leaves);
        } else {
            leaves.push_back(*child);
        }
    }
}

}  // namespace

Ref<scene::Scene> GpuUtils::scene;

void GpuUtils::setInBackground(bool inBackground) {
    s_InBackground = inBackground;
}

bool GpuUtils::getInBackground() {
    return s_InBackground;
}

void GpuUtils::setNeedsContextRestore(bool needed) {
    s_NeedsContextRestore = needed;
}

bool GpuUtils::getNeedsContextRestore() {
    return s_NeedsContextRestore;
}

// The bounds are in the object's own coordinates, so its position and scale in a parent do not
// change the picture. The picture's first pixel is the corner of those bounds, not the object's
// origin.
Ref<scene::Texture> GpuUtils::textureFromClassicDisplayObject(display::DisplayObject& object, Format format) {
    const Rect bounds = object.getBounds(object);
    // An object without area gets a blank texture of a fixed size, and `s_OnClassicDrawn` is not
    // called for it.
    if (bounds.width == 0 || bounds.height == 0) return scene::Texture::empty(kEmptyTextureSize, kEmptyTextureSize);

    const Frame frame(bounds);
    // Starts fully transparent, so what the object leaves uncovered stays clear.
    const auto bitmap = make<display::BitmapData>(frame.width, frame.height, true, 0U);
    bitmap->draw(object, {.matrix = frame.shift});
    Ref<scene::Texture> texture = textureFromBitmapData(*bitmap, format);
    if (s_OnClassicDrawn) s_OnClassicDrawn(object, texture);
    return texture;
}

Ref<DisposableImage> GpuUtils::fromClassicDisplayObject(display::DisplayObject& object) {
    return make<DisposableImage>(textureFromClassicDisplayObject(object));
}

// Four bits of alpha leave 16 levels of transparency, at half the memory of a 32-bit pixel.
Ref<DisposableImage> GpuUtils::fromClassicDisplayObjectPackedAlpha(display::DisplayObject& object) {
    return make<DisposableImage>(textureFromClassicDisplayObject(object, Format::kBgra4444));
}

// This format has no alpha bits, so it suits only objects that fill their whole box.
Ref<DisposableImage> GpuUtils::fromClassicDisplayObjectOpaque(display::DisplayObject& object) {
    return make<DisposableImage>(textureFromClassicDisplayObject(object, Format::kBgr565));
}

// One pixel that is not fully opaque is enough to ask for alpha: 0xFF102030 passes the test,
// 0x80102030 does not. A bitmap without pixels counts as opaque.
GpuUtils::Format GpuUtils::detectRequiredFormat(const display::BitmapData& bitmap) {
    const auto isOpaque = [](std::uint32_t pixel) { return (pixel & kAlphaMask) == kAlphaMask; };
    return std::ranges::all_of(bitmap.image().pixels, isOpaque) ? Format::kBgr565 : Format::kBgra4444;
}

Ref<scene::Texture> GpuUtils::textureFromBitmapData(display::BitmapData& bitmap, Format format,
                                                    BitmapTextureOptions options) {
    const auto texture = scene::Texture::fromPixels(bitmap.image(), {.format = format, .repeat = options.repeat});
    // The bitmap is used up here unless the scene handles lost contexts, so callers must not count
    // on its pixels afterwards.
    if (!scene::Scene::handleLostContext()) bitmap.dispose();
    return texture;
}

Ref<DisposableImage> GpuUtils::fromBitmapData(display::BitmapData& bitmap, Format format) {
    return make<DisposableImage>(textureFromBitmapData(bitmap, format));
}

Ref<scene::Texture> GpuUtils::textureFromText(const std::string& text, const TextTextureOptions& options) {
    // The field's box follows its text by itself.
    const auto field = make<display::TextField>();
    field->setAutoSize(display::TextField::kAutoSizeLeft);
    field->setText(text);
    field->setTextFormat(
        {.font = options.font.value_or(TextUtils::kFontGameFont), .size = options.size, .color = options.color});
    field->setFilters(options.filters);
    TextUtils::selectWhichTextFormatForTextField(text, *field);
    // The field is measured and drawn only here, so everything that changes its size or look must
    // be set before.
    return textureFromClassicDisplayObject(*field);
}

Ref<DisposableImage> GpuUtils::disposableImageFromText(const std::string& text, const TextTextureOptions& options) {
    return make<DisposableImage>(textureFromText(text, options));
}

Ref<scene::RenderTexture> GpuUtils::textureFromDisplayObject(const Ref<scene::DisplayObject>& object,
                                                             const std::optional<Rect>& clipRect) {
    if (!object) return nullptr;
    // A clip of 30 by 20 at (100, 50) gives a texture of 30 by 20 whose first pixel shows the
    // point (100, 50). Without a clip, the object's bounds are used.
    const Frame frame(clipRect.value_or(object->getBounds(nullptr)));
    const auto texture = make<scene::RenderTexture>(frame.width, frame.height);
    texture->draw(*object, frame.shift);
    return texture;
}

Ref<display::BitmapData> GpuUtils::toBitmapData(const Ref<scene::DisplayObject>& object,
                                                const std::optional<Rect>& clipRect) {
    if (!object) return nullptr;
    const Frame frame(clipRect.value_or(object->getBounds(nullptr)));
    // Takes the same area as `textureFromDisplayObject`, but the pixels come back into a bitmap
    // that the processor can read.
    return make<display::BitmapData>(scene::Scene::readPixels(*object, frame.shift, frame.width, frame.height));
}

Ref<scene::Quad> GpuUtils::drawQuad(int width, int height, std::uint32_t color, double alpha) {
    const auto quad = make<scene::Quad>(width, height, color);
    quad->setAlpha(alpha);
    return quad;
}

std::vector<Ref<scene::DisplayObject>> GpuUtils::getObjectsUnderPoint(const scene::Container& root, Point point) {
    std::vector<Ref<scene::DisplayObject>> leaves;
    collectLeavesUnder(root, point, leaves);
    return leaves;
}

Ref<scene::ColorMatrixFilter> GpuUtils::createGreyscaleFilter(double /*saturation*/) {
    // The alpha gains the mean of the colours too, which firms up bright edges.
    constexpr double k = 1.0 / 3;
    // Each row of five makes one channel from red, green, blue, alpha and a constant. The first
    // three rows are the same, so (30, 60, 90) becomes 60 in every colour.
    return make<scene::ColorMatrixFilter>(
        scene::ColorMatrix{k, k, k, 0, 0, k, k, k, 0, 0, k, k, k, 0, 0, k, k, k, 1, 0});
}

std::optional<display::KeyboardEvent> GpuUtils::classicKeyboardEventFromGpuEvent(const Event& event) {
    // The cast tells by the event's real type, so an event of another class gives nothing, even if
    // its type name is that of a key event.
    const auto* source = dynamic_cast<const scene::KeyboardEvent*>(&event);
    if (!source) return std::nullopt;
    display::KeyboardEvent copy(event.type(), source->key.keyCode, event.bubbles(), false);
    copy.charCode = source->key.charCode;
    copy.keyLocation = source->key.keyLocation;
    copy.ctrlKey = source->key.ctrlKey;
    copy.altKey = source->key.altKey;
    return copy;
}

// Takes the tree below the object apart, but leaves the object in its own parent. The first child
// is removed each time because the list shrinks, and the reference that `removeChildAt` returns
// keeps that child alive until its own branch is emptied.
void GpuUtils::destroyRecursive(scene::DisplayObject& object) {
    auto* container = dynamic_cast<scene::Container*>(&object);
    while (container && container->numChildren() > 0) destroyRecursive(*container->removeChildAt(0));
}

}  // namespace driftkin
