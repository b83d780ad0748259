#pragma once

#include "platform/scene/Image.h"

namespace driftkin::tovin {

struct AtlasTextureAlphaMaskMold;

/// An image that is hit only where its mask is opaque.
class ImageWithAlphaMask : public scene::Image {
public:
    ImageWithAlphaMask(const Ref<scene::Texture>& texture, std::shared_ptr<const AtlasTextureAlphaMaskMold> alphaMask);

    Ref<scene::DisplayObject> hitTest(Point localPoint, bool forTouch = false) override;

private:
    std::shared_ptr<const AtlasTextureAlphaMaskMold> m_AlphaMask;
    int m_TextureWidth;
    int m_TextureHeight;
};

}  // namespace driftkin::tovin
