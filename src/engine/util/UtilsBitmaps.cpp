/*
 * Draws display objects and text into bitmaps, measures visible pixels, copies clips from their
 * file data and encodes images. Text takes the same route as any object: `textToBitmap` fills a
 * field and passes it to `displayObjectToBitmap`, which picks a region and leaves the drawing to
 * `drawRegion`. Regions and measured boxes are in the coordinates of the object's parent, so the
 * object's own matrix is part of each drawing. Only the scratch bitmap of `getVisibleBounds` lives
 * on between calls.
 */
#include "engine/util/BitmapOptions.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "wire/FastBase64.h"

namespace driftkin {

namespace {

constexpr int kJpegQuality = 70;
constexpr int kScratchSide = 2048;
constexpr std::uint32_t kTransparent = 0;

// Goes through the object's own matrix, so it also works for an object that has no parent.
Rect boundsInParent(const Utils::NativeObject& obj) {
    return obj->matrix().transformRect(obj->getBounds(obj));
}

Ref<display::BitmapData> drawRegion(const display::DisplayObject& obj, const Rect& region,
                                    const BitmapOptions& options) {
    const Point size = Utils::clampDimensions(region.width, region.height, options.destWidth.value_or(region.width),
                                              options.destHeight.value_or(region.height));
    // The order matters: the object's matrix leads to the parent's coordinates, the shift puts the
    // region's corner at 0, 0, and only then is the result scaled. The region must not be empty,
    // since its sides are divisors.
    Matrix matrix = obj.matrix();
    matrix.translate(-region.x, -region.y).scale(size.x / region.width, size.y / region.height);

    // Rounds up so that a fractional edge keeps its pixels: a region of 10.4 by 5.2 that is not
    // scaled down gets 11 by 6.
    const auto pixels =
        make<display::BitmapData>(toInt(std::ceil(size.x)), toInt(std::ceil(size.y)), true, kTransparent);
    pixels->draw(obj, {.matrix = matrix, .colorTransform = options.colorTransform, .smoothing = options.smoothing});
    return pixels;
}

void logFailedDrawing(const display::DisplayObject& obj, const std::exception& error) {
    Debug::log(fmt::format("{0}\nCould not draw {1}: {2}\n{3}\nwidth: {4} height: {5}\n{0}", std::string(40, '*'),
                           obj.name(), error.what(), Log::stackText(), obj.width(), obj.height()));
}

void duplicateClipComplete(const std::string& linkageName, const Callback<void(const Utils::NativeObject&)>& onComplete,
                           const Bytes& file) {
    // A clip without a linkage name is made anew as the root of its file, any other as the symbol
    // of that name.
    const auto library = make<display::SymbolLibrary>(file);
    onComplete(linkageName.empty() ? library->createRoot() : library->create(linkageName));
}

}  // namespace

Ref<display::Bitmap> Utils::displayObjectToBitmap(const NativeObject& obj, const BitmapOptions& options) {
    if (!obj) return nullptr;
    const Rect region = options.region.value_or(boundsInParent(obj));
    // Also keeps the divisions in `drawRegion` from meeting a zero side.
    if (region.isEmpty()) return nullptr;
    try {
        return make<display::Bitmap>(drawRegion(*obj, region, options), true);
    } catch (const std::exception& error) {
        logFailedDrawing(*obj, error);
        return nullptr;
    }
}

Ref<display::Bitmap> Utils::textToBitmap(const std::string& text, const TextBitmapOptions& options) {
    const auto field = make<display::TextField>();
    field->setSelectable(false);
    field->setAutoSize(display::TextField::kAutoSizeCenter);
    field->setDefaultTextFormat({.font = TextUtils::kFontGameFont,
                                 .size = options.size,
                                 .color = options.color,
                                 .align = display::kAlignCenter});
    field->setText(text);
    return displayObjectToBitmap(field, options.bitmap);
}

Rect Utils::getVisibleBounds(const NativeObject& obj) {
    if (!obj) return {};
    // Shared by all calls, so each one must leave it transparent for the next.
    static const auto scratch = make<display::BitmapData>(kScratchSide, kScratchSide, true, kTransparent);

    // Centred, so that filters which reach past the bounds are measured too.
    const Point offset = scratch->rect().center() - boundsInParent(obj).center();
    // Whole steps keep the content on its pixel grid, and the same step is taken off again below.
    // With bounds centred on 10.5 the offset is 1013.5, so `dx` is 1013, and a pixel found at 1000
    // lies at -13 for the parent.
    const double dx = std::floor(offset.x);
    const double dy = std::floor(offset.y);
    scratch->draw(*obj, {.matrix = Matrix(obj->matrix()).translate(dx, dy)});

    const Rect visible = scratch->visibleBounds();
    // Clearing the box that was found is enough, because no pixel outside it is visible.
    scratch->fillRect(visible, kTransparent);
    return visible.isEmpty() ? Rect{} : visible.translated(-dx, -dy);
}

display::ColorTransform Utils::getColorTransform(int color, double colorMultiplier) {
    // With a multiplier of 1, the colour 0x804020 gives 1, 0.5 and 0.25. Bits above the lowest 24
    // are ignored.
    const auto multiplier = [&](int shift) { return (color >> shift & 0xFF) / kNeutralTintChannel * colorMultiplier; };
    return {.redMultiplier = multiplier(16), .greenMultiplier = multiplier(8), .blueMultiplier = multiplier(0)};
}

void Utils::duplicateClip(const NativeObject& clip, const Callback<void(const NativeObject&)>& onComplete) {
    const auto original = refCast<display::MovieClip>(clip);
    std::optional<Bytes> file = original ? original->sourceBytes() : std::nullopt;
    if (!file) {
        onComplete(nullptr);
        return;
    }
    // `curry` holds its own copies of the name, the callback and the bytes, so the posted call
    // does not depend on the clip still being there. Callers must expect both timings: null
    // arrives before this method returns, a copy only later.
    RunLoop::post(curry(&duplicateClipComplete, original->linkageName(), onComplete, std::move(*file)));
}

std::string Utils::bitmapToJpeg(const Image& bitmap) {
    // JPEG is lossy and stores no transparency; `bitmapToPng` keeps both.
    return FastBase64::encode(encodeJpeg(bitmap, kJpegQuality));
}

std::string Utils::bitmapToPng(const Image& bitmap) {
    return FastBase64::encode(encodePng(bitmap));
}

}  // namespace driftkin
