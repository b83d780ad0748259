#pragma once

#include "platform/scene/Container.h"

namespace driftkin::tovin {

/// An animation of a library, playing in the GPU scene. Its frames count from 0.
class Movie : public scene::Container {
public:
    /// An unknown frame or label throws.
    Movie& goTo(int frame);
    Movie& goTo(const std::string& label);
    Movie& play();
    Movie& stop();
};

}  // namespace driftkin::tovin
