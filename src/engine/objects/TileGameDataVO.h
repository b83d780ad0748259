#pragma once

#include "engine/objects/GameDataFormat.h"

namespace driftkin {

/// What a level file says about one tile's behaviour. Yes-or-no fields hold the texts "true" and "false".
struct TileGameDataVO final : Object {
    static const std::vector<std::string> ACTION_OPTION_NAMES;
    static const std::vector<std::string> SWITCH_TYPE_NAMES;
    static const std::vector<std::string> BOOLEAN_NAMES;
    static const std::vector<std::string> DEBUG_OPTION_NAMES;

    std::string action;
    std::string hoverName;
    int initState = 0;
    std::string actionTrigger;
    std::string actionGroup;
    /// Seconds after which a switch turns itself off; 0 for never.
    double deactivateTime = 0;
    /// On the millisecond clock.
    double lastActionTime = -1;
    std::string deactivateGroup;
    std::string switchType = "normal";
    std::string oneTimeUse = "false";
    int lootTable = 0;
    int gateGlowbugIndex = -1;
    int customGate = -1;
    int gateItem = -1;
    int gateItemCount = 0;
    int gateItem2 = -1;
    int gateItemCount2 = 0;
    int gateItem3 = -1;
    int gateItemCount3 = 0;
    /// The level-unique id of a teleport's destination.
    int tileLink = 0;
    int pathLink = 0;
    int region = 0;
    /// 0 starts at a random frame.
    int animStartFrame = 0;
    int arena = -1;
    std::string debugOption;
    std::string debugOptionLabel;
    int dungeon = -1;
    std::string homeworldMove = "true";
    double noPlayerMoveTimeInSecs = 0;
    double lockoutTimeInSecs = 0;
    std::string showMeRoute = "true";
    /// The expansion that unlocks the tile.
    int storeItemId = 0;

    static const GameDataFormat& formatArray();
    static void describe(Members<TileGameDataVO>& m);
};

}  // namespace driftkin
