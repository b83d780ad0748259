#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Names a layer of a display stack, by its container or by the name under which it was added.
template <class Container>
struct LayerArgument {
    LayerArgument(const char* layerName) : name(layerName) {}
    LayerArgument(std::string layerName) : name(std::move(layerName)) {}
    LayerArgument(Container& container) : clip(&container) {}

    std::string name;
    Ref<Container> clip;
};

struct ScreenShotOptions {
    /// The stage's size when absent.
    std::optional<int> width = {};
    std::optional<int> height = {};
};

}  // namespace driftkin
