/*
 * Draws recorded pictures through a colour matrix or with a blurred halo behind them. `rasterize`
 * moves a picture into a surface of its own, blur passes derive further surfaces from it, and the
 * result is painted back as a quad over the original area. Surfaces come from the object's
 * `FilterCache` under step numbers: 0 for the picture, 1 and 2 for the blur passes.
 */
#include "platform/scene/Filter.h"

#include <numbers>

#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {
namespace {

// A row holds the factors for red, green, blue and alpha, then an offset on the scale of 0 to 255.
constexpr int kColumns = 5;
constexpr int kOffsetColumn = 4;
constexpr double kMaxChannel = 255;
constexpr double kLuma[] = {0.299, 0.587, 0.114};
constexpr double kMaxLayerSide = 4096;

/// A picture turned into a texture, and where that texture belongs.
struct Layer {
    std::shared_ptr<Surface> surface;
    Rect area;
};

/// Covers the picture and a margin, but no more than can show through the painter's clip.
Layer rasterize(DrawList picture, double margin, const Painter& painter, FilterCache& cache) {
    Rect area = picture.bounds().inflated(margin, margin);
    // What lies within a margin outside the clip can still be spread or shifted into it.
    if (painter.clip()) area = area.intersection(painter.clip()->inflated(margin, margin));
    const double left = std::floor(area.x);
    const double top = std::floor(area.y);
    // Snaps outwards to whole pixels: 10.3 to 20.2 becomes 10 to 21, a width of 11. The lower
    // limit keeps the surface from having no size when the clip leaves nothing.
    area = {left, top, clampTo(std::ceil(area.right()) - left, 1.0, kMaxLayerSide),
            clampTo(std::ceil(area.bottom()) - top, 1.0, kMaxLayerSide)};
    // The surface starts at its own origin, so the picture moves there; `area` remembers the way
    // back.
    for (Vertex& vertex : picture.vertices) {
        vertex.x -= static_cast<float>(left);
        vertex.y -= static_cast<float>(top);
    }
    picture.coversTarget = false;
    return {cache.surface(0, std::move(picture), toInt(area.width), toInt(area.height)), area};
}

std::shared_ptr<Surface> blur(const std::shared_ptr<Surface>& source, Point reach, double gain, std::size_t step,
                              FilterCache& cache) {
    // The reach is a fraction of the surface: 8 pixels of 256 are 0.03125.
    const Effect effect{Effect::kBlur, {reach.x / source->width, reach.y / source->height, gain}};
    DrawList pass;
    pass.append(makeQuad({0, 0, 1.0 * source->width, 1.0 * source->height}),
                {.surface = source, .blend = false, .effect = effect});
    pass.coversTarget = true;
    return cache.surface(step, std::move(pass), source->width, source->height);
}

/// Builds a matrix that leaves alpha alone from its red, green and blue part.
template <class Factor>
ColorMatrix rgbMatrix(Factor factor, double offset = 0) {
    // Starting from the identity keeps the alpha row and the alpha column as they are.
    ColorMatrix matrix = ColorMatrixFilter::kIdentity;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) matrix[row * kColumns + column] = factor(row, column);
        matrix[row * kColumns + kOffsetColumn] = offset;
    }
    return matrix;
}

ColorMatrix scaleAndShift(double factor, double offset) {
    return rgbMatrix([factor](int row, int column) { return row == column ? factor : 0; }, offset);
}

}  // namespace

// Makes `next` apply after the present matrix, so the order of adjustments matters. Offsets pass
// through the new factors: brightness 0.2 gives 51, and contrast 0.2 after it gives 1.2 * 51 -
// 25.5 = 35.7.
void ColorMatrixFilter::concat(const ColorMatrix& next) {
    ColorMatrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            double sum = column == kOffsetColumn ? next[row * kColumns + column] : 0;
            for (int k = 0; k < 4; ++k) sum += next[row * kColumns + k] * m_Matrix[k * kColumns + column];
            product[row * kColumns + column] = sum;
        }
    }
    // The sums read the old matrix throughout, so it is replaced only at the end.
    m_Matrix = product;
}

void ColorMatrixFilter::adjustBrightness(double amount) {
    concat(scaleAndShift(1, amount * kMaxChannel));
}

void ColorMatrixFilter::adjustContrast(double amount) {
    // The offset keeps middle grey fixed: with 0.2, 1.2 * 127.5 - 25.5 is 127.5 again.
    concat(scaleAndShift(1 + amount, -amount * kMaxChannel / 2));
}

void ColorMatrixFilter::adjustHue(double amount) {
    // A turn about the grey diagonal of the colour cube; a third of a turn takes red to green.
    const double cosine = std::cos(amount * std::numbers::pi);
    // With an amount of 2/3 the cosine is -0.5 and both `shared` and `twist` are 0.5, so the
    // matrix only swaps channels round. Each row adds up to 1, which keeps greys unchanged.
    const double twist = std::sin(amount * std::numbers::pi) / std::numbers::sqrt3;
    concat(rgbMatrix([=](int row, int column) {
        const double shared = (1 - cosine) / 3;
        if (row == column) return shared + cosine;
        return row == (column + 1) % 3 ? shared + twist : shared - twist;
    }));
}

void ColorMatrixFilter::adjustSaturation(double amount) {
    // At -1 every row becomes the luma weights, which gives grey; at 0 the matrix is the identity.
    concat(
        rgbMatrix([amount](int row, int column) { return (row == column ? 1 + amount : 0) - amount * kLuma[column]; }));
}

void ColorMatrixFilter::apply(Painter& painter, DrawList picture, FilterCache& cache) const {
    const Effect effect{Effect::kColorMatrix, m_Matrix};
    // Copied here because the picture is moved away further down.
    Material material = picture.batches.front().material;
    QuadVertices quad;
    // A lone image has nothing to be composed with first, so it needs no texture in between.
    if (picture.vertices.size() == quad.size() && material.surface && !material.effect) {
        // An image that already carries an effect cannot take this path, since its material has
        // room for just one.
        std::ranges::copy(picture.vertices, quad.begin());
        material.effect = effect;
        return painter.addQuad(quad, material);
    }
    // A colour matrix does not spread pixels, so no margin is needed.
    const Layer layer = rasterize(std::move(picture), 0, painter, cache);
    painter.addQuad(makeQuad(layer.area), {.surface = layer.surface, .effect = effect});
}

DropShadowFilter::DropShadowFilter(double distance, double angle, const Halo& halo)
    : m_Offset{distance * std::cos(angle), distance * std::sin(angle)}, m_Halo(halo) {}

double DropShadowFilter::margin() const {
    // With a blur of 4 and an offset of 3 and -6 this is 4 + 6 + 1 = 11.
    return std::ceil(m_Halo.blur + std::max(std::abs(m_Offset.x), std::abs(m_Offset.y))) + 1;
}

void DropShadowFilter::apply(Painter& painter, DrawList picture, FilterCache& cache) const {
    const Layer layer = rasterize(std::move(picture), margin(), painter, cache);
    // Blurring along one axis and then the other covers both directions. The strength goes into
    // the second pass alone, so that it counts once.
    const auto across = blur(layer.surface, {m_Halo.blur, 0}, 1, 1, cache);
    const auto halo = blur(across, {0, m_Halo.blur}, m_Halo.strength, 2, cache);

    // The colour factors stay zero, so the offsets alone set the halo's colour; the blurred alpha
    // gives its shape. For 0x336699 the rows get 0x33, 0x66 and 0x99.
    Effect paint{Effect::kColorMatrix, {}};
    for (int row = 0; row < 3; ++row)
        paint.values[row * kColumns + kOffsetColumn] = m_Halo.color >> (16 - 8 * row) & 0xFF;
    paint.values[3 * kColumns + 3] = m_Halo.alpha;
    // The halo goes first, so that the picture lies over it.
    painter.addQuad(makeQuad(layer.area, {1, 0, 0, 1, m_Offset.x, m_Offset.y}), {.surface = halo, .effect = paint});
    painter.addQuad(makeQuad(layer.area), {.surface = layer.surface});
}

}  // namespace driftkin::scene
