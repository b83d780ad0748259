#pragma once

#include "platform/scene/Image.h"

namespace driftkin {

/// An image that owns its texture. Whoever makes one disposes it when the picture goes.
class DisposableImage final : public scene::Image {
public:
    using scene::Image::Image;

    void dispose() override {
        if (texture()) texture()->dispose();
        scene::Image::dispose();
    }
};

}  // namespace driftkin
