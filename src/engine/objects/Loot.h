#pragma once

#include "engine/objects/GameObj.h"

namespace driftkin {

struct LootTag;

/// A pickup on the playfield that shows one loot definition.
class Loot final : public GameObj {
public:
    void qvRender(double scale = 1) override;
    void update() override;
    void cleanup() override;

    Ref<LootTag> tag;
};

}  // namespace driftkin
