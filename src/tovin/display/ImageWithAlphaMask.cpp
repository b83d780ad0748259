/*
 * Narrows the hit test of an image to the opaque parts of its mask, after the ordinary test of the
 * base class has passed.
 */
#include "tovin/display/ImageWithAlphaMask.h"

#include "tovin/mold/AtlasTextureAlphaMaskMold.h"

namespace driftkin::tovin {

ImageWithAlphaMask::ImageWithAlphaMask(const Ref<scene::Texture>& texture,
                                       std::shared_ptr<const AtlasTextureAlphaMaskMold> alphaMask)
    : scene::Image(texture),
      m_AlphaMask(std::move(alphaMask)),
      m_TextureWidth(toInt(texture->width())),
      m_TextureHeight(toInt(texture->height())) {}

Ref<scene::DisplayObject> ImageWithAlphaMask::hitTest(Point localPoint, bool forTouch) {
    if (!scene::Image::hitTest(localPoint, forTouch)) return nullptr;
    // The mask is asked in fractions of the texture's size, so point (16, 8) on a 64 by 32 texture
    // becomes (0.25, 0.25).
    const bool opaque = m_AlphaMask->isOpaqueParametric(localPoint.x / m_TextureWidth, localPoint.y / m_TextureHeight);
    return opaque ? this : nullptr;
}

}  // namespace driftkin::tovin
