#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class MovieClip;
}

/// Keeps the two HUD pictures of one beast loaded.
struct PreloadedPetImagesVO : Object {
    Ref<display::MovieClip> m_PetHudImageFullBody;
    Ref<display::MovieClip> m_PetHudImagePortrait;

    /// Hands both clips back to the clip loader.
    void unloadImages();
};

}  // namespace driftkin
