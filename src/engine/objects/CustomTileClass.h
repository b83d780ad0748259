#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Tile;

/// The base of the behaviours that a tile's definition can name.
class CustomTileClass : public Object {
public:
    void init(Tile& owner);

protected:
    virtual void onInitComplete();

    Weak<Tile> tile;
};

}  // namespace driftkin
