#pragma once

#include "engine/playfield/PlayfieldOptions.h"

namespace driftkin {

class Player;

/// Remembers the states of gates and switches per level, for as long as the player object lives.
class PlayfieldManager {
public:
    PlayfieldManager() = delete;

    static void init();
    static bool inited();

    static void saveGameObjState(const GameObj& gameObj);
    /// 0 when nothing is remembered.
    static int getGameObjState(int luid, int level);
    static int getGameObjSubState(int luid, int level);
    static bool hasGameObjStateData(int luid, int level);
    /// Puts the states of that player, by default the main one, back on the chosen tiles of the current level.
    static void applyPlayerDataToLevel(const Ref<Player>& player = nullptr,
                                       const ObjectQuery& options = {.allRegions = true});
};

}  // namespace driftkin
