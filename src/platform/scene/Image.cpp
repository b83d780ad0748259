/*
 * Draws the texture as one tinted quad: the base class gives the corners their places and colours,
 * and the texture's window gives what each corner shows.
 */
#include "platform/scene/Image.h"

#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {

Image::Image(const Ref<Texture>& texture) : Quad(0, 0), m_Texture(texture) {
    readjustSize();
}

void Image::setTexture(const Ref<Texture>& texture) {
    if (!texture) throw std::invalid_argument("An image needs a texture");
    m_Texture = texture;
}

void Image::readjustSize() {
    const Rect frame = m_Texture->frame().value_or(Rect{0, 0, m_Texture->width(), m_Texture->height()});
    resize(frame.width, frame.height);
}

void Image::paintContent(Painter& painter, const Matrix& matrix, double alpha) {
    const Texture& texture = *m_Texture;
    const std::shared_ptr<Surface>& surface = texture.surface();
    if (!surface) return;

    Rect part = area();
    if (const auto& frame = texture.frame()) {
        // A frame can be larger than the pixels, so they fill only part of the area. With a frame
        // of {-10, -5, 100, 50}, an 80 by 40 texture and an image resized to 200 by 50, the part
        // is {20, 5, 160, 40}.
        const double across = part.width / frame->width;
        const double down = part.height / frame->height;
        part = {-frame->x * across, -frame->y * down, texture.width() * across, texture.height() * down};
    }
    QuadVertices quad = vertices(part, matrix, alpha);
    const Rect& window = texture.window();
    const Point* coords = m_TexCoords.data();
    for (Vertex& vertex : quad) {
        vertex.u = static_cast<float>(window.x + coords->x * window.width);
        vertex.v = static_cast<float>(window.y + coords->y * window.height);
        ++coords;
    }
    painter.addQuad(quad, {.surface = surface, .smoothing = m_Smoothing, .repeat = texture.repeat()});
}

}  // namespace driftkin::scene
