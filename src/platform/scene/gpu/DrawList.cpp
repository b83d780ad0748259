/*
 * Builds the recorded pictures that the renderer later sends to the GPU, and tells whether two of
 * them are equal. The vertices of a list lie in one run, and its batches say how many quads in
 * turn share a material. `append` keeps the two in step, four vertices to each counted quad;
 * drawing and comparing both rely on that.
 */
#include "platform/scene/gpu/DrawList.h"

#include <cstring>

namespace driftkin::scene {

// Premultiplies and rounds to the nearest byte: 0xFF8000 at alpha 0.5 gives 128, 64, 0 and 128.
// Alpha must lie between 0 and 1, or the results do not fit a byte.
void Vertex::setColor(std::uint32_t rgb, double alpha) {
    color[0] = static_cast<std::uint8_t>((rgb >> 16 & 0xFF) * alpha + 0.5);
    color[1] = static_cast<std::uint8_t>((rgb >> 8 & 0xFF) * alpha + 0.5);
    color[2] = static_cast<std::uint8_t>((rgb & 0xFF) * alpha + 0.5);
    color[3] = static_cast<std::uint8_t>(255 * alpha + 0.5);
}

QuadVertices makeQuad(const Rect& area, const Matrix& matrix, const Rect& window) {
    QuadVertices quad;
    int corner = 0;
    for (Vertex& vertex : quad) {
        // Corners 0 to 3 give (0,0), (1,0), (0,1) and (1,1), the order that the renderer's
        // triangle indices count on.
        const int across = corner % 2;
        const int down = corner++ / 2;
        const Point position = matrix.transformPoint({area.x + across * area.width, area.y + down * area.height});
        vertex.x = static_cast<float>(position.x);
        vertex.y = static_cast<float>(position.y);
        vertex.u = static_cast<float>(window.x + across * window.width);
        vertex.v = static_cast<float>(window.y + down * window.height);
    }
    return quad;
}

Rect boundsOf(const QuadVertices& quad) {
    float left = quad[0].x, right = left, top = quad[0].y, bottom = top;
    for (const Vertex& vertex : quad) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
    }
    return Rect::fromEdges(left, top, right, bottom);
}

void DrawList::append(const QuadVertices& quad, const Material& material) {
    // Only the last batch can take the quad, since joining an earlier one would change the drawing
    // order. Materials A, A, B, A make three batches of 2, 1 and 1 quads.
    if (batches.empty() || batches.back().material != material) batches.push_back({material});
    ++batches.back().quads;
    vertices.insert(vertices.end(), quad.begin(), quad.end());
}

void DrawList::clear() {
    vertices.clear();
    batches.clear();
    coversTarget = false;
}

Rect DrawList::bounds() const {
    if (vertices.empty()) return {};
    float left = vertices[0].x, right = left, top = vertices[0].y, bottom = top;
    for (const Vertex& vertex : vertices) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
    }
    return {left, top, right - left, bottom - top};
}

// Surfaces are compared by address, so new pixels in the same surface leave two lists equal.
bool DrawList::operator==(const DrawList& other) const {
    static_assert(sizeof(Vertex) == 4 * sizeof(float) + 4, "vertices are compared as bytes");
    // Equal batches mean equally many vertices.
    return batches == other.batches &&
           (empty() || std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

// With neither `pixels` nor `refill` set, the renderer makes the texture by drawing the picture
// into it.
std::shared_ptr<Surface> Surface::fromPicture(DrawList picture, int width, int height) {
    auto surface = std::make_shared<Surface>();
    surface->width = width;
    surface->height = height;
    surface->picture = std::move(picture);
    return surface;
}

}  // namespace driftkin::scene
