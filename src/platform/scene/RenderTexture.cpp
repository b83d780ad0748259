#include "platform/scene/RenderTexture.h"

#include "platform/scene/DisplayObject.h"
#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {

RenderTexture::RenderTexture(int width, int height) : Texture(Surface::fromPicture({}, width, height), {}) {}

// A surface never changes once made, so pictures that show the old one, this texture's own included, stay valid.

void RenderTexture::draw(DisplayObject& object, const std::optional<Matrix>& matrix, double alpha) {
    if (!m_Surface) return;
    DrawList picture = m_Surface->picture;
    Painter painter(picture, Rect{0, 0, width(), height()});
    object.paint(painter, matrix.value_or(object.transformationMatrix()), clampTo(alpha * object.alpha(), 0.0, 1.0));
    m_Surface = Surface::fromPicture(std::move(picture), m_Surface->width, m_Surface->height);
}

void RenderTexture::clear() {
    if (m_Surface) m_Surface = Surface::fromPicture({}, m_Surface->width, m_Surface->height);
}

}  // namespace driftkin::scene
