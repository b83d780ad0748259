#pragma once

#include "platform/scene/gpu/DrawList.h"

namespace driftkin::scene {

/// The GL programs that draw materials, each compiled when first needed.
class Shaders {
public:
    enum Attribute : unsigned { kPosition, kTexCoords, kColor };
    /// Scale across and down, then shift across and down, from the picture's coordinates to GL's.
    using Projection = std::array<float, 4>;

    Shaders() = default;
    ~Shaders();
    Shaders(const Shaders&) = delete;
    Shaders& operator=(const Shaders&) = delete;

    void use(const Material& material, const Projection& projection);

private:
    struct Program {
        unsigned name = 0;
        Projection projection{};
    };

    std::array<Program, 4> m_Programs;
    unsigned m_Current = 0;
};

}  // namespace driftkin::scene
