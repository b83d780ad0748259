/*
 * Pairs the data names of a game action with the members that hold them, without carrying out the
 * action itself.
 */
#include "managers/missions/GameActionVO.h"
#include "engine/tags/RewardTag.h"

namespace driftkin {

// The string and the member pointer are independent: renaming a member leaves its data name alone,
// while changing the string changes the name under which the value is described.
void GameActionVO::describe(Members<GameActionVO>& m) {
    m.field("type", &GameActionVO::type)
        .field("gameVar", &GameActionVO::gameVar)
        .field("gameVarVal", &GameActionVO::gameVarVal)
        .field("playerVariable", &GameActionVO::playerVariable)
        .field("playerVariableValue", &GameActionVO::playerVariableValue)
        .field("id", &GameActionVO::id)
        .field("idName", &GameActionVO::idName)
        .field("luid", &GameActionVO::luid)
        .field("level", &GameActionVO::level)
        .field("npcChunk", &GameActionVO::npcChunk)
        .field("tileState", &GameActionVO::tileState)
        .field("group", &GameActionVO::group)
        .field("region", &GameActionVO::region)
        .field("buildingUpgrade", &GameActionVO::buildingUpgrade)
        .field("npcVisibility", &GameActionVO::npcVisibility)
        .field("rewards", &GameActionVO::rewards);
}

}  // namespace driftkin
