#pragma once

#include "platform/scene/Texture.h"

namespace driftkin::scene {

class DisplayObject;

/// A texture, transparent at first, that display objects are drawn into. It survives a lost context.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);

    /// Adds the object as it is now. `matrix` stands in for the object's own placement.
    void draw(DisplayObject& object, const std::optional<Matrix>& matrix = {}, double alpha = 1);
    void clear();
};

}  // namespace driftkin::scene
