#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct RewardTag;

/// A change to the player's world, written in data.
struct GameActionVO : Object {
    /// One of the `ActionTypes`.
    std::string type;
    std::string gameVar;
    int gameVarVal = 0;
    std::string playerVariable;
    std::string playerVariableValue;
    /// The level whose region is unlocked.
    int id = -1;
    std::string idName;
    int luid = -1;
    int level = 0;
    int npcChunk = 0;
    int tileState = 0;
    std::string group;
    int region = 0;
    /// Negative means one more than the building has.
    int buildingUpgrade = 0;
    bool npcVisibility = false;
    std::vector<Ref<RewardTag>> rewards;

    static void describe(Members<GameActionVO>& m);
};

}  // namespace driftkin
