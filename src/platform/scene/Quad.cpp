/*
 * Keeps a colour and an alpha per corner beside one local rectangle, and turns them into four
 * vertices when painted. `vertices` takes any part of the area, so a derived class can draw less
 * than the whole quad with the same tint.
 */
#include "platform/scene/Quad.h"

#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {
namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

}  // namespace

Quad::Quad(double width, double height, std::uint32_t color) : m_Area{0, 0, width, height} {
    setColor(color);
}

void Quad::setColor(std::uint32_t color) {
    m_Colors.fill(color & kRgbMask);
}

void Quad::setVertexColor(int corner, std::uint32_t color) {
    m_Colors.at(corner) = color & kRgbMask;
}

void Quad::setVertexAlpha(int corner, double alpha) {
    // 1.5 becomes 1 and -0.2 becomes 0. NaN fails the comparison and so gives 0 too.
    m_Alphas.at(corner) = alpha > 0 ? std::min(alpha, 1.0) : 0;
}

void Quad::resize(double width, double height) {
    m_Area = {0, 0, width, height};
}

Rect Quad::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(m_Area, targetSpace);
}

void Quad::paintContent(Painter& painter, const Matrix& matrix, double alpha) {
    painter.addQuad(vertices(m_Area, matrix, alpha), {});
}

std::array<Vertex, 4> Quad::vertices(const Rect& part, const Matrix& matrix, double alpha) const {
    QuadVertices quad = makeQuad(part, matrix);
    // A corner alpha of 0.5 in an object painted at 0.5 gives 0.25.
    for (int corner = 0; corner < 4; ++corner) quad[corner].setColor(m_Colors[corner], m_Alphas[corner] * alpha);
    return quad;
}

}  // namespace driftkin::scene
