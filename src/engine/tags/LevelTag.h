#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct AutoTuneVO;
struct BackgroundTagVO;
struct CostVO;
struct CustomGateVO;
struct GameConditionVO;
struct GlowbugGateReqVO;
struct LevelDataVO;
struct LevelSwapVO;
struct RegionTagVO;

/// The definition of a level, the table of them all, and the player's progress through their regions.
struct LevelTag : Object {
    static constexpr int DEFAULT_HOMEWORLD_ID = 244;
    static constexpr int TUTORIAL_LEVEL_ID = 244;
    static constexpr double DEFAULT_MIN_SPAWN_DIST = 0.1;
    static constexpr double DEFAULT_MAX_SPAWN_DIST = 5.5;

    int id = 0;
    std::string name;
    /// A localization key in the file; its text after `init`.
    std::string localizedName;
    std::string typeTag;
    std::string descriptionTag;
    std::string description;
    std::string filename;
    /// A later swap wins over an earlier one.
    std::vector<Ref<LevelSwapVO>> levelSwaps;
    Ref<AutoTuneVO> autoTune;
    /// The first sound is the level's music.
    std::vector<std::string> music;
    /// From back to front.
    std::vector<Ref<BackgroundTagVO>> backgroundTags;
    std::vector<Ref<RegionTagVO>> regionTags;
    std::vector<Ref<GlowbugGateReqVO>> glowbugGateReqs;
    std::vector<Ref<CustomGateVO>> customGates;
    bool isHomeworld = false;
    bool m_IsLive = true;
    double _avgMonsterLevel = 0;

    // One definition

    /// Takes over the content of the level named by the latest swap that the player has earned.
    void applyLevelSwap();
    /// The path of the level file, after `applyLevelSwap`.
    std::string getFilename();
    double avgMonsterLevel() const { return _avgMonsterLevel; }
    void setAvgMonsterLevel(double level) { _avgMonsterLevel = level; }

    // The table

    static void registerClassAliases();
    static void init();
    static bool inited();
    static bool tagsLoaded();

    static const std::vector<Ref<LevelTag>>& tagsArray();
    static Ref<LevelTag> getTag(int levelID);
    static Ref<LevelTag> getTag(const std::string& levelName);
    static Ref<LevelTag> getTagByID(int levelID);
    static std::vector<std::string> getAllNames();
    static void applyAllLevelSwaps();

    // The level that is loaded

    static Ref<LevelTag> getCurLevelTag();
    static double getAvgMonsterLevel();
    static Ref<AutoTuneVO> getCurAutoTuneTag();

    // Regions and the player's progress

    static Ref<RegionTagVO> getRegionTag(int levelID, int region);
    static std::string getRegionName(int levelID, int region);
    /// The player's record for the level, or a fresh one that is kept only with `add`. Null without a player.
    static Ref<LevelDataVO> getLevelData(int levelID, bool add = false);
    static void visitRegion(int levelID, int region);
    /// For region -1, whether the level has been visited at all.
    static bool hasVisitedRegion(int levelID, int region = -1);
    static void giveLevelCoords(int levelID);
    static bool isRegionUnocked(int levelID, int region);
    static void unlockRegion(int levelID, int region);
    static std::vector<int> getLevelsWithMonster(int monsterID);
    /// Counts every unlocked region as visited.
    static void copyRegionData();

    // Gates

    /// One item cost per glowbug colour.
    static std::vector<Ref<CostVO>> getGateCost(int levelID, int gateID);
    static Ref<CustomGateVO> getCustomGate(int levelID, int gateID);
    static std::vector<Ref<CostVO>> getCustomGateCost(int levelID, int gateID);
    static std::vector<Ref<GameConditionVO>> getCustomGateConditions(int levelID, int gateID);
    /// The gate's translated name.
    static std::string getCustomGateNameTag(int levelID, int gateID);
    static void resetCustomGates(int levelID);

    static void describe(Members<LevelTag>& m);
};

}  // namespace driftkin
