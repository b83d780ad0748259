#pragma once

#include "engine/objects/GameObj.h"

namespace driftkin {

/// One point of an authored path in a level; never shown.
class PathNode final : public GameObj {
public:
    PathNode();

    /// Joins the path of its id once the level's objects are in place.
    void validatePathData();
};

}  // namespace driftkin
