#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CostVO;
struct FilenameTagVO;
struct GameConditionVO;

/// One region of a level.
struct RegionTagVO : Object {
    int region = 0;
    std::string locNameTag;
    std::string localizedName;
    /// The player must unlock the region before teleporting into it.
    bool locked = false;
    std::string displayType;
    std::string unnlockDescriptionTag;
    /// The region's music, or empty.
    std::string audioBank;

    static void describe(Members<RegionTagVO>& m);
};

/// What a glowbug gate asks for.
struct GlowbugGateReqVO : Object {
    std::vector<int> costsPerColor;

    /// A colour outside the list pays as the nearest one.
    int getCost(int colorIndex) const;

    static void describe(Members<GlowbugGateReqVO>& m);
};

/// A gate that opens for a price or, without one, on conditions.
struct CustomGateVO : Object {
    std::string nameTag;
    std::string descTag;
    std::vector<Ref<CostVO>> costs;
    std::vector<Ref<GameConditionVO>> conditions;

    static void describe(Members<CustomGateVO>& m);
};

/// Replaces a level's content by that of the level `levelID` once the conditions hold.
struct LevelSwapVO : Object {
    int levelID = 0;
    /// The swap changes nothing while this is empty; the file itself is the other level's.
    std::string filename;
    std::string descriptionTag;
    std::string description;
    std::string typeTag;
    Ref<FilenameTagVO> iconFilenameTag;
    std::vector<Ref<GameConditionVO>> conditions;

    static void describe(Members<LevelSwapVO>& m);
};

/// How the levels of wild beasts follow the player's.
struct AutoTuneVO : Object {
    static constexpr char kTypeDefault[] = "default";
    static constexpr char kTypeNoTuning[] = "no tuning";
    static constexpr char kTypeMatchHighestPet[] = "match highest pet";

    std::string type;
    double multiplier = 1;
    double addVal = 0;

    static void describe(Members<AutoTuneVO>& m);
};

/// One species in a spawn table.
struct SpawnTableRowVO : Object {
    int id = 0;
    int minLevel = 0;
    int maxLevel = 0;
    double chance = 0;
    double rarity = 0;

    static void describe(Members<SpawnTableRowVO>& m);
};

/// How often, and in which levels, one id is used.
struct LevelUsageStatVO {
    int id = -1;
    int count = 0;
    std::vector<int> levelIDs;
};

/// The use of characters, tiles and beasts across the levels.
struct LevelUsageStatsVO {
    std::vector<LevelUsageStatVO> npcIDs;
    std::vector<LevelUsageStatVO> tileIDs;
    std::vector<LevelUsageStatVO> monsterIDs;
};

}  // namespace driftkin
