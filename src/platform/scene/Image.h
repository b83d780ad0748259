#pragma once

#include "platform/scene/Quad.h"
#include "platform/scene/Texture.h"

namespace driftkin::scene {

/// A quad that shows a texture, tinted by its corner colours. It starts at the texture's size.
class Image : public Quad {
public:
    explicit Image(const Ref<Texture>& texture);

    Ref<Texture> texture() const { return m_Texture; }
    /// Keeps the image's size; `readjustSize` takes the new texture's.
    void setTexture(const Ref<Texture>& texture);
    void readjustSize();

    Smoothing smoothing() const { return m_Smoothing; }
    void setSmoothing(Smoothing smoothing) { m_Smoothing = smoothing; }

    /// (0, 0) to (1, 1) spans the texture. Beyond that it tiles, if it is set to repeat.
    Point getTexCoords(int corner) const { return m_TexCoords.at(corner); }
    void setTexCoords(int corner, Point coords) { m_TexCoords.at(corner) = coords; }

protected:
    void paintContent(Painter& painter, const Matrix& matrix, double alpha) override;

private:
    Ref<Texture> m_Texture;
    Smoothing m_Smoothing = Smoothing::kBilinear;
    std::array<Point, 4> m_TexCoords{Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}};
};

}  // namespace driftkin::scene
