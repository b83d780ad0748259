/*
 * Filters quads on their way into a draw list and keeps the surfaces of filter steps for reuse.
 * `addList` sends each transformed quad through `addQuad`, so nested lists are clipped, and their
 * blending chosen, by the same rules.
 */
#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {
namespace {

/// Below this many pixels, drawing without blending saves less than breaking the batch costs.
constexpr float kMinUnblendedArea = 128 * 128;

bool isSolid(const QuadVertices& quad, const Material& material) {
    if (material.effect || (material.surface && !material.surface->opaque)) return false;
    return std::ranges::all_of(quad, [](const Vertex& vertex) { return vertex.color[3] == 255; });
}

// A turned quad can have bounds that fill the clip and still leave its corners bare, so only an
// upright one may count as a cover.
bool isUpright(const QuadVertices& quad) {
    return quad[0].y == quad[1].y && quad[0].x == quad[2].x;
}

}  // namespace

void Painter::addQuad(const QuadVertices& quad, Material material) {
    const Vertex* corners = quad.data();
    float left = corners->x, right = left, top = corners->y, bottom = top;
    int alphas = 0;
    for (const Vertex& vertex : quad) {
        if (vertex.x < left) left = vertex.x;
        if (vertex.x > right) right = vertex.x;
        if (vertex.y < top) top = vertex.y;
        if (vertex.y > bottom) bottom = vertex.y;
        alphas |= vertex.color[3];
    }
    const float area = (right - left) * (bottom - top);
    // The negated test also drops an area that is not a number.
    if (alphas == 0 || !(area > 0) || std::isinf(area)) return;

    bool fillsClip = false;
    if (m_Clip) {
        const Rect& clip = *m_Clip;
        if (right <= clip.x || bottom <= clip.y || left >= clip.right() || top >= clip.bottom()) return;
        fillsClip = left <= clip.x && top <= clip.y && right >= clip.right() && bottom >= clip.bottom();
    }
    // Replaces the caller's `blend`. An opaque quad of 100 by 100 is still blended, as its 10000
    // pixels are fewer than 16384.
    material.blend = area < kMinUnblendedArea || !isSolid(quad, material);
    if (fillsClip && !material.blend && isUpright(quad)) {
        // All that was recorded so far lies behind this quad and cannot be seen.
        m_List.clear();
        m_List.coversTarget = true;
    }
    m_List.append(quad, material);
}

// `list` must not be the one being recorded into, as appending could move the vertices that
// `source` points at. Alpha scales all four channels because colours are premultiplied.
void Painter::addList(const DrawList& list, const Matrix& matrix, double alpha) {
    const Vertex* source = list.vertices.data();
    for (const Batch& batch : list.batches) {
        for (int i = 0; i < batch.quads; ++i) {
            QuadVertices quad;
            for (Vertex& vertex : quad) {
                vertex = *source++;
                const Point position = matrix.transformPoint({vertex.x, vertex.y});
                vertex.x = static_cast<float>(position.x);
                vertex.y = static_cast<float>(position.y);
                for (std::uint8_t& channel : vertex.color) channel = static_cast<std::uint8_t>(channel * alpha + 0.5);
            }
            addQuad(quad, batch.material);
        }
    }
}

std::shared_ptr<Surface> FilterCache::surface(std::size_t step, DrawList picture, int width, int height) {
    if (step >= m_Steps.size()) m_Steps.resize(step + 1);
    std::shared_ptr<Surface>& kept = m_Steps[step];
    // Returning the same surface lets the renderer reuse its texture. Pictures compare their
    // surfaces by address, so a new surface for one step also renews the steps that draw from it.
    if (!kept || kept->width != width || kept->height != height || kept->picture != picture) {
        kept = Surface::fromPicture(std::move(picture), width, height);
    }
    return kept;
}

}  // namespace driftkin::scene
