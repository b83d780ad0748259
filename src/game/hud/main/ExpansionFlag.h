#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class Tile;

/// The flag on an island expansion that can be bought; a tap on it offers the purchase.
class ExpansionFlag final : public scene::Container {
public:
    explicit ExpansionFlag(Tile& tile);
    ~ExpansionFlag() override;
    void start() override;

    /// Places the flag at the centre of the tile's footprint.
    void qvRender();
    void cleanup();
};

}  // namespace driftkin
