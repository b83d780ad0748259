#pragma once

#include <array>

#include "platform/scene/DisplayObject.h"

namespace driftkin::scene {

struct Vertex;

enum Corner : int { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

/// A rectangle with a colour (0xRRGGBB) and an alpha at each corner. Transparent corners still take hits.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    /// The colour of the top left corner.
    std::uint32_t color() const { return m_Colors[kTopLeft]; }
    void setColor(std::uint32_t color);
    std::uint32_t getVertexColor(int corner) const { return m_Colors.at(corner); }
    void setVertexColor(int corner, std::uint32_t color);
    double getVertexAlpha(int corner) const { return m_Alphas.at(corner); }
    void setVertexAlpha(int corner, double alpha);

    /// Changes the size before scaling.
    void resize(double width, double height);

    Rect getBounds(const DisplayObject* targetSpace) const override;

protected:
    void paintContent(Painter& painter, const Matrix& matrix, double alpha) override;

    const Rect& area() const { return m_Area; }
    /// Positions and colours for a part of the quad.
    std::array<Vertex, 4> vertices(const Rect& part, const Matrix& matrix, double alpha) const;

private:
    Rect m_Area;
    std::array<std::uint32_t, 4> m_Colors;
    std::array<double, 4> m_Alphas{1, 1, 1, 1};
};

}  // namespace driftkin::scene
