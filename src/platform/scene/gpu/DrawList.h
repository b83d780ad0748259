#pragma once

#include <array>

#include "platform/codec/Image.h"
#include "platform/core/Core.h"
#include "platform/scene/TextureFormat.h"

namespace driftkin::scene {

struct Surface;

struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    /// Red, green, blue and alpha, premultiplied.
    std::uint8_t color[4] = {255, 255, 255, 255};

    void setColor(std::uint32_t rgb, double alpha);
};

/// Top left, top right, bottom left, bottom right.
using QuadVertices = std::array<Vertex, 4>;

/// White corners for `area` under `matrix`, showing the `window` (0 to 1) of a texture.
QuadVertices makeQuad(const Rect& area, const Matrix& matrix = {}, const Rect& window = {0, 0, 1, 1});
/// The smallest rectangle around the corners.
Rect boundsOf(const QuadVertices& quad);

/// What a shader does to the texture of a quad.
struct Effect {
    enum Kind { kColorMatrix, kBlur };

    Kind kind = kColorMatrix;
    /// A colour matrix, or a blur's reach across and down (as shares of the texture) and its gain.
    std::array<double, 20> values{};

    bool operator==(const Effect&) const = default;
};

/// The GPU state that the quads of a batch share.
struct Material {
    /// None for plain colour.
    std::shared_ptr<Surface> surface;
    Smoothing smoothing = Smoothing::kBilinear;
    bool repeat = false;
    bool blend = true;
    std::optional<Effect> effect;

    bool operator==(const Material&) const = default;
};

struct Batch {
    Material material;
    int quads = 0;

    bool operator==(const Batch&) const = default;
};

/// A picture as the GPU will get it. Recording one needs no GPU, and equal lists give equal pixels.
struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    /// Nothing behind the picture shows through anywhere.
    bool coversTarget = false;

    void append(const QuadVertices& quad, const Material& material);
    void clear();
    bool empty() const { return batches.empty(); }
    Rect bounds() const;
    bool operator==(const DrawList& other) const;
};

/// What the GPU makes one texture from: pixels or, without them, a picture to draw.
struct Surface {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::kBgra;
    bool mipMaps = false;
    bool opaque = false;
    DrawList picture;
    std::shared_ptr<const driftkin::Image> pixels;
    /// Otherwise the pixels are let go after the upload.
    bool keepPixels = true;
    /// Makes the pixels again when a texture must be made anew after they were let go, as for a new GL context.
    std::function<driftkin::Image()> refill;
    /// Where the pixels have changed since the last upload.
    std::vector<Rect> changes;

    static std::shared_ptr<Surface> fromPicture(DrawList picture, int width, int height);
};

}  // namespace driftkin::scene
