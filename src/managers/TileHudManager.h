#pragma once

namespace driftkin {

/// The start-up step of the tile overlays, which need no preparation.
class TileHudManager {
public:
    static void init() {}
    static bool inited() { return true; }
};

}  // namespace driftkin
