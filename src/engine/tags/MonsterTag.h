#pragma once

#include <array>

#include "engine/tags/MobyTag.h"

namespace driftkin {

struct ElementVO;
struct MonsterEvoVO;
struct MonsterRarityTagVO;
struct MonsterSkinEvoVO;
struct MonsterSkinTag;

/// The definition of a beast species, shared by every beast of it.
struct MonsterTag : MobyTag {
    static constexpr std::array<int, 6> STARTER_PET_IDS{21, 484, 239, 534, 105, 66};
    static constexpr std::array<const char*, 6> STARTER_PET_TYPES{"flame", "flora", "aquatic",
                                                                  "snow",  "terra", "lightning"};
    static constexpr int kStartPetLevel = 1;
    static constexpr int kMaxLevel = 25;
    static constexpr int kHudFilenameIndexPortrait = 0;
    static constexpr int kHudFilenameIndexFullBody = 1;
    static constexpr double DEFAULT_AGGRO_RADIUS = 3.5;
    static constexpr double DEFAULT_SECONDARY_AGGRO_RADIUS = 5.5;
    static constexpr int DEFAULT_CATCH_RATE = 200;
    static constexpr double DEFAULT_WEIGHT = 10;
    static constexpr double DEFAULT_HEIGHT = 1.5;

    int elementId = 0;
    int rarityId = 0;
    /// The species' weight in a breeding roll; -1 means that it is never bred.
    double m_BreedingScarcity = 0;
    /// Negative: as the rarity says.
    int m_LunarProductionPerHour = -1;
    /// Negative: as the rarity says.
    int m_SpaceShipSlots = 0;
    int lootTable = 0;
    /// In grid units.
    double collRadius = 0.35;
    std::string descTag;
    std::string description;
    bool isLive = false;
    bool viewedInBeastJournal = false;
    std::vector<int> m_Skills;
    /// Skin ids; the first is the regular look.
    std::vector<int> m_Skins;
    std::vector<Ref<MonsterEvoVO>> m_Evos;

    using MobyTag::MobyTag;

    // Kind and worth

    bool isStarterPet() const;
    int getRarityId() const { return rarityId; }
    Ref<MonsterRarityTagVO> rarity() const;
    int getElementId() const { return elementId; }
    Ref<ElementVO> element() const;
    bool canBreed() const;
    int calcSellValue() const;
    /// A running special event may override the stored value.
    double getBreedingScarcity() const;
    int spaceShipSlots() const;
    void setSpaceShipSlots(int slots) { m_SpaceShipSlots = slots; }
    double getStatFromLevel(int stat, int level) const override;
    double getAvgBaseStat() const;
    double getCollectionDropChanceByType(const std::string& type) const;
    /// -1, 0 or 1, by the names of the first stages.
    static int compareByName(const MonsterTag& a, const MonsterTag& b);

    // Lunar production

    int lunarProductionPerHourBase() const;
    void setLunarProductionPerHourBase(int lunar) { m_LunarProductionPerHour = lunar; }
    /// What the step from `level` to the next adds.
    int getLunarIncAtLevel(int level) const;
    int calcLunarProductionPerHourForLevel(int level) const;

    // Art; whatever is missing gives null or an empty path

    Ref<MonsterSkinTag> getSkin(int skinIndex) const;
    int getSkinIndex(int skinId) const;
    std::string getFilename(const std::string& anim = "", int rotation = 0) const override;
    std::string getFilenameForEvo(const std::string& anim, int rotation, int evo = 0, int skinIndex = 0) const;
    std::string getHudFilename(const std::string& anim = "", int rotation = 0) const;
    std::string getHudFilenameForEvo(const std::string& anim, int rotation, int evo = 0, int skinIndex = 0) const;
    std::string getHudFilenameIndexForEvo(int index = 0, int evo = 0, int skinIndex = 0) const;
    std::string getHudFilenamePortrait(int evo = 0, int skinIndex = 0) const;
    std::string getHudFilenameFullBody(int evo = 0, int skinIndex = 0) const;
    /// The percentage of the idle and walk art that `filenames` holds.
    double animsComplete() const;

    // Stages, and the lunar that training and evolving cost

    /// The number of stages when the level is beyond them all.
    int getEvoIndexAtLevel(int level) const;
    Ref<MonsterEvoVO> getEvoAtLevel(int level) const;
    /// From `level` to the next.
    int monsterLevelCost(int level) const;
    /// Out of stage `evo`.
    int monsterEvoCost(int evo) const;
    int monsterTotalEvoCost(int startLevel) const;
    int monsterTotalLevelCost(int startLevel = 1, int endLevel = kMaxLevel) const;
    double monsterTotalEvolutionCostPercent() const;
    double monsterTotalLevelCostPercent() const;

    static void describe(Members<MonsterTag>& m);

private:
    Ref<MonsterSkinEvoVO> getSkinEvo(int evo, int skinIndex) const;
};

}  // namespace driftkin
