#pragma once

#include "engine/objects/GameDataFormat.h"

namespace driftkin {

/// What a level file says about one point of an authored path.
struct PathGameDataVO final : Object {
    static const std::vector<std::string> ACTION_OPTION_NAMES;

    int pathID = -1;
    int nodeIndex = -1;
    std::string action;

    static const GameDataFormat& formatArray();
    static void describe(Members<PathGameDataVO>& m);
};

}  // namespace driftkin
