/*
 * Applies colour matrices, glows and shadows directly to an image's premultiplied pixels. A glow
 * is treated as a shadow without distance, and a colour transform as a matrix, so two routines do
 * the work. `applyShadow` copies the image's alpha, shifts and blurs it, and adds the colour
 * beneath what is already there. `reachOf` tells callers how much room to leave for this, from the
 * same constants that set the blur radius.
 */
#include "platform/display/detail/PixelEffects.h"

#include <numbers>

#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

/// Two box blurs in a row, each with this share of the filter's blur as its radius, come close to a Gaussian one.
constexpr double kRadiusPerBlur = 0.35;
constexpr int kBlurPasses = 2;
constexpr double kLargestRadius = 128;

using Coverage = std::vector<std::uint8_t>;

std::uint32_t toByte(double value) {
    // The negated test also sends NaN to 0, which a plain `value <= 0` would let through to the
    // cast.
    return !(value > 0) ? 0 : value >= 255 ? 255 : static_cast<std::uint32_t>(value + 0.5);
}

DropShadowFilter asShadow(const GlowFilter& glow) {
    return {0, 0, glow.color, glow.alpha, glow.blurX, glow.blurY, glow.strength};
}

// A distance of 4 and a blur of 10 reach 4 + 10 * 0.35 * 2 = 11, as each pass spreads by one
// radius.
double reachOf(const DropShadowFilter& shadow) {
    return std::abs(shadow.distance) + std::max({0.0, shadow.blurX, shadow.blurY}) * kRadiusPerBlur * kBlurPasses;
}

// Four rows of five numbers give red, green, blue and alpha; each row weighs the four input
// channels and adds an offset on the 0 to 255 scale. The sums use unpremultiplied colour, so
// pixels are converted there and back.
void applyMatrix(Image& image, const std::array<double, 20>& m) {
    // Art is mostly runs of one colour.
    std::uint32_t lastIn = 0;
    std::uint32_t lastOut = 0;
    for (std::uint32_t& pixel : image.pixels) {
        // Transparent pixels are skipped even if the matrix has an alpha offset. This also means
        // that the initial `lastIn` of 0 never matches a pixel.
        if (pixel == 0) continue;
        if (pixel != lastIn) {
            lastIn = pixel;
            const std::uint32_t argb = unpremultiply(pixel);
            const double a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            const auto row = [&](int i) {
                return toByte(m[i] * r + m[i + 1] * g + m[i + 2] * b + m[i + 3] * a + m[i + 4]);
            };
            lastOut = premultiply(row(15) << 24 | row(0) << 16 | row(5) << 8 | row(10));
        }
        pixel = lastOut;
    }
}

/// Blurs `lines` lines of `length` values each; `step` and `lineStep` choose between rows and columns.
void boxBlur(Coverage& values, int lines, int length, int lineStep, int step, int radius) {
    if (radius == 0) return;
    // The window still needs original values after their places have been overwritten, so each
    // line is copied first.
    Coverage line(length);
    std::uint8_t* const in = line.data();
    for (int l = 0; l < lines; ++l) {
        std::uint8_t* const out = values.data() + static_cast<std::size_t>(l) * lineStep;
        for (int i = 0; i < length; ++i) in[i] = out[i * step];
        int sum = 0;
        for (int i = 0; i < radius && i < length; ++i) sum += in[i];
        for (int i = 0; i < length; ++i) {
            if (i + radius < length) sum += in[i + radius];
            out[i * step] = static_cast<std::uint8_t>(sum / (2 * radius + 1));
            if (i >= radius) sum -= in[i - radius];
        }
    }
}

Coverage shiftedCoverage(const Image& image, int dx, int dy) {
    Coverage coverage(image.pixels.size());
    // Only places whose source lies inside the image are filled. With `dx` at 3, the first three
    // columns stay 0 and the image's last three are dropped.
    for (int y = std::max(0, dy); y < std::min(image.height, image.height + dy); ++y) {
        const std::uint32_t* in = image.pixels.data() + static_cast<std::size_t>(y - dy) * image.width;
        std::uint8_t* out = coverage.data() + static_cast<std::size_t>(y) * image.width;
        const int end = std::min(image.width, image.width + dx);
        for (int x = std::max(0, dx); x < end; ++x) out[x] = static_cast<std::uint8_t>(in[x - dx] >> 24);
    }
    return coverage;
}

int blurRadius(double blur, double scale) {
    return toInt(roundHalfUp(clampTo(blur * scale * kRadiusPerBlur, 0.0, kLargestRadius)));
}

void applyShadow(Image& image, const DropShadowFilter& shadow, const Matrix& toPixels) {
    const double radians = shadow.angle * std::numbers::pi / 180;
    // Distance and angle are in the object's coordinates, so the offset turns and scales with the
    // object but ignores its position.
    const Point offset = linearPart(toPixels).transformPoint(
        Point{shadow.distance * std::cos(radians), shadow.distance * std::sin(radians)});
    const double limit = Image::kMaxSide;
    Coverage coverage = shiftedCoverage(image, toInt(roundHalfUp(clampTo(offset.x, -limit, limit))),
                                        toInt(roundHalfUp(clampTo(offset.y, -limit, limit))));

    const int radiusX = blurRadius(shadow.blurX, std::hypot(toPixels.a, toPixels.b));
    const int radiusY = blurRadius(shadow.blurY, std::hypot(toPixels.c, toPixels.d));
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        // Rows are next to each other in memory with a step of 1; for columns the two steps, and
        // the two sizes, change places.
        boxBlur(coverage, image.height, image.width, image.width, 1, radiusX);
        boxBlur(coverage, image.width, image.height, 1, image.width, radiusY);
    }

    std::array<std::uint32_t, 256> alphaOf;
    // Strength is applied and capped before alpha: coverage 100 with strength 3 and alpha 0.5
    // gives min(255, 300) * 0.5 = 127.5, stored as 128.
    for (int i = 0; i < 256; ++i) alphaOf[i] = toByte(std::min(255.0, i * shadow.strength) * shadow.alpha);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        if (coverage[i] == 0) continue;
        std::uint32_t& pixel = image.pixels[i];
        // The shadow shows only where the pixel leaves room. With 128 from the table and a pixel
        // alpha of 155, it gets 128 * 100 / 255 = 50, for a total of 205, so the alpha cannot
        // overflow.
        const std::uint32_t showing = alphaOf[coverage[i]] * (255 - (pixel >> 24)) / 255;
        if (showing > 0) pixel += premultiply(showing << 24 | (shadow.color & 0xFFFFFF));
    }
}

}  // namespace

ColorTransform ColorTransform::flat(std::uint32_t rgb, double alpha) {
    const auto channel = [&](int shift) { return static_cast<double>((rgb >> shift) & 0xFF); };
    // The zero multipliers discard the original colours and the offsets put `rgb` in their place,
    // while the shape's own alpha is only scaled.
    return {0, 0, 0, alpha, channel(16), channel(8), channel(0), 0};
}

double reachOf(const FilterList& filters) {
    double reach = 0;
    for (const Filter& filter : filters) {
        // Reaches are summed, not compared, because each filter works on the output of the one
        // before it.
        if (const auto* glow = std::get_if<GlowFilter>(&filter)) reach += reachOf(asShadow(*glow));
        if (const auto* shadow = std::get_if<DropShadowFilter>(&filter)) reach += reachOf(*shadow);
    }
    return reach;
}

void applyFilter(Image& image, const Filter& filter, const Matrix& toPixels) {
    if (const auto* colors = std::get_if<ColorMatrixFilter>(&filter)) applyMatrix(image, colors->matrix);
    if (const auto* glow = std::get_if<GlowFilter>(&filter)) applyShadow(image, asShadow(*glow), toPixels);
    if (const auto* shadow = std::get_if<DropShadowFilter>(&filter)) applyShadow(image, *shadow, toPixels);
}

void applyColorTransform(Image& image, const ColorTransform& t) {
    if (t == ColorTransform{}) return;
    // clang-format off
    applyMatrix(image, {t.redMultiplier, 0, 0, 0, t.redOffset,
                        0, t.greenMultiplier, 0, 0, t.greenOffset,
                        0, 0, t.blueMultiplier, 0, t.blueOffset,
                        0, 0, 0, t.alphaMultiplier, t.alphaOffset});
    // clang-format on
}

}  // namespace driftkin::display
