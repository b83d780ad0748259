#pragma once

namespace driftkin {

/// What the game screen is doing. Modes up to `GAME_MODE_LOADING10` are the steps of loading a level.
enum GameMode : int {
    GAME_MODE_INIT = 0,
    GAME_MODE_INITING = 1,
    /// A level load waits for the app to come to the front.
    GAME_MODE_PRE_LOAD = 2,
    GAME_MODE_LOAD = 3,
    GAME_MODE_LOADING0 = 4,
    GAME_MODE_LOADING1 = 5,
    GAME_MODE_LOADING2 = 6,
    GAME_MODE_LOADING3 = 7,
    GAME_MODE_LOADING4 = 8,
    GAME_MODE_LOADING5 = 9,
    GAME_MODE_LOADING6 = 10,
    GAME_MODE_LOADING7 = 11,
    GAME_MODE_LOADING8 = 12,
    GAME_MODE_LOADING9 = 13,
    GAME_MODE_LOADING10 = 14,
    GAME_MODE_PLAY = 15,
    GAME_MODE_PICKER_PANEL = 16,
    GAME_MODE_CUSTOMIZE_AVATAR = 17,
    GAME_MODE_MAP = 18,
    GAME_MODE_DIALOG = 19,
    GAME_MODE_BATTLE_ENCOUNTER = 20,
    GAME_MODE_PRE_BATTLE = 21,
    GAME_MODE_BATTLE = 22,
    GAME_MODE_DEBUG = 23,
    GAME_MODE_EDITING = 24,
    GAME_MODE_LEVEL_EDITOR = 25,
    GAME_MODE_UNLOAD = 32,
    GAME_MODE_END_OF_BATTLE = 33,
    GAME_MODE_CHALLENGE_MAP = 34,
    /// The transition from a battle to the campaign map.
    kGameModePreMap = 35,
};

}  // namespace driftkin
