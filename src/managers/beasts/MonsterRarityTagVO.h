#pragma once

#include <map>

#include "platform/core/Core.h"

namespace driftkin {

struct TimeLengthVO;

/// One step of a rarity's lunar production: what each level-up below `m_Level` adds per hour.
struct LunarPerLevelVO : Object {
    int m_Level = 0;
    int m_Lunar = 0;

    static void describe(Members<LunarPerLevelVO>& m);
};

/// One rarity, with the prices, production and breeding odds of its beasts.
struct MonsterRarityTagVO : Object {
    int m_Id = 0;
    /// A localization key in the file; `MonsterRarityManager` replaces it by its text.
    std::string m_Name;
    int m_SellPrice = 0;
    /// In stargems.
    int m_RunePrice = 0;
    int m_LunarProductionPerHourBase = 0;
    /// What a level adds once past the last step.
    int m_LunarProductionPerHourAddlPerLevel = 0;
    std::vector<Ref<LunarPerLevelVO>> m_LunarProductionPerHourPerLevel;
    int m_HabitatLunarCapacity = 0;
    int m_MinTalismanCrystalSlots = 0;
    int m_MaxTalismanCrystalSlots = 0;
    int m_SpaceShipSlots = 0;
    int m_LevelCostLunarBase = 0;
    double m_LevelCostLunarExpPerLevel = 0;
    // The shares of the levelling cost that evolving takes: two gates for three stages, one for two.
    double m_FirstGate = 0;
    double m_SecondGate = 0;
    double m_OnlyGate = 0;
    Ref<TimeLengthVO> m_BreedingTime;
    Ref<TimeLengthVO> m_IncubationTime;
    // By rarity id.
    std::map<int, double> m_OffspringRarityWeightsAtMinLevel;
    std::map<int, double> m_OffspringRarityWeightsAtMaxLevel;
    // By player level.
    std::map<int, double> m_RuneChanceFromPlayerLevel;
    std::map<int, double> m_BreedingCapsByPlayerLevel;

    /// The positive weights, by rarity id.
    std::map<int, double> getOffspringRarityWeightsAtLevel(int level, int maxLevel) const;
    bool canBreed() const;
    /// The most that offspring of this rarity may weigh, in percent.
    double getBreedingCapAtPlayerLevel(int playerLevel) const;
    int calcLevelingCost(int level) const;

    static void describe(Members<MonsterRarityTagVO>& m);
};

}  // namespace driftkin
