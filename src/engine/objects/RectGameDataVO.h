/*
 * Describes one level rectangle as a flat record: a size, an action text, and side by side the
 * settings for spawning, tinting, arena slots and warps. Every field has a default, so a new
 * record is a 1 by 1 area with no action. Code that needs a yes-or-no answer should ask the
 * `is...` methods instead of comparing the texts itself.
 */
#pragma once

#include "engine/objects/GameDataFormat.h"

namespace driftkin {

/// What a level file says about one rectangle. Yes-or-no fields hold the texts "true" and "false".
struct RectGameDataVO final : Object {
    static constexpr char ACTION_SPAWNDEF[] = "spawndef";
    static constexpr char ACTION_SPROUTDEF[] = "sproutdef";
    static constexpr char ACTION_EVENT[] = "event";
    static constexpr char ACTION_COLLISION[] = "collision";
    static constexpr char ACTION_TINT[] = "tint";
    static constexpr char ACTION_PVP[] = "pvp";
    static constexpr char ACTION_BOUNDINGBOX[] = "bounding box";
    static constexpr char ACTION_ARENA_SLOT[] = "arena slot";
    static constexpr char ACTION_DEBUG_WARP[] = "debug warp";
    static const std::vector<std::string> ACTION_OPTION_NAMES;
    static const std::vector<std::string> GEM_TYPE_OPTIONS;
    static const std::vector<std::string> METAL_TYPE_OPTIONS;

    /// In cells.
    double width = 1;
    double height = 1;
    std::string action;
    int val = 0;
    int sproutTable = 0;
    // Colour multipliers of a tint area.
    double tintR = 1;
    // A multiplier of 1 leaves its channel unchanged, so the defaults tint nothing.
    double tintG = 1;
    double tintB = 1;
    int spawnCnt = 0;
    int spawnMinLevel = 0;
    int spawnMaxLevel = 0;
    std::string spawnGemType;
    std::string spawnMetalType;
    double respawnMins = -1;
    double lastRespawnTime = 0;
    // Kept as text; write exactly "true" or "false" here.
    std::string clearable = "false";
    std::string forceSpawn = "false";
    std::string autoActive = "false";
    int arenaSlot = 0;
    double pvpSpawnChance = 100;
    std::string debugWarpName;

    // The match is exact: "True", "1" or an empty text all count as no.
    bool isClearable() const { return clearable == "true"; }
    bool isForceSpawn() const { return forceSpawn == "true"; }
    bool isAutoActive() const { return autoActive == "true"; }

    static const GameDataFormat& formatArray();
    static void describe(Members<RectGameDataVO>& m);
};

}  // namespace driftkin
