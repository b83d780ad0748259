/*
 * Turns the figures stored for one rarity into breeding odds, a breeding cap and a levelling cost.
 * describe() binds the stored members to their names, and the calculations read those members
 * without changing them. The odds blend two weight tables across the beast's levels, while the cap
 * is interpolated between the nearest entries for the player's level. The set of rarities comes
 * from MonsterRarityManager, so its ids must be available before the odds are asked for.
 */
#include "managers/beasts/MonsterRarityTagVO.h"

#include <cmath>
#include "engine/vo/TimeLengthVO.h"
#include "managers/beasts/MonsterRarityManager.h"

namespace driftkin {

namespace {

// Uses find() because the map is const and a lookup must not add entries. A rarity missing from a
// table counts as weight 0.
double weightOf(const std::map<int, double>& weights, int rarityId) {
    const auto found = weights.find(rarityId);
    return found == weights.end() ? 0 : found->second;
}

}  // namespace

void LunarPerLevelVO::describe(Members<LunarPerLevelVO>& m) {
    m.field("m_Level", &LunarPerLevelVO::m_Level).field("m_Lunar", &LunarPerLevelVO::m_Lunar);
}

// Level 1 gives the min-level table and maxLevel gives the max-level one; maxLevel must be above 1
// for the division. Squaring the progress keeps the odds near the min table for longer. With
// maxLevel 11 and level 6, progress is 0.5 and t is 0.25, so weights of 80 and 40 blend to 70.
std::map<int, double> MonsterRarityTagVO::getOffspringRarityWeightsAtLevel(int level, int maxLevel) const {
    const double progress = (level - 1.0) / (maxLevel - 1.0);
    const double t = progress * progress;

    std::map<int, double> weights;
    // Goes through the known rarities rather than the keys of either table, so an id present in
    // just one table is still blended, against 0.
    for (const int rarityId : MonsterRarityManager::getAllIds()) {
        const double weight = (1 - t) * weightOf(m_OffspringRarityWeightsAtMinLevel, rarityId) +
                              t * weightOf(m_OffspringRarityWeightsAtMaxLevel, rarityId);
        if (weight > 0) weights[rarityId] = weight;
    }
    return weights;
}

// Looks at the max-level table alone; an empty table means no breeding.
bool MonsterRarityTagVO::canBreed() const {
    return std::ranges::any_of(m_OffspringRarityWeightsAtMaxLevel, [](const auto& entry) { return entry.second > 0; });
}

// With caps of 20 at level 10 and 40 at level 20, level 5 gives 0, level 15 gives 30 and level 25
// gives 40.
double MonsterRarityTagVO::getBreedingCapAtPlayerLevel(int playerLevel) const {
    const auto upper = m_BreedingCapsByPlayerLevel.upper_bound(playerLevel);
    if (upper == m_BreedingCapsByPlayerLevel.begin()) return 0;
    const auto lower = std::prev(upper);
    // The end test has to come first, because upper is read below. Past the last entry its cap
    // holds, and an exact match needs no blending.
    if (upper == m_BreedingCapsByPlayerLevel.end() || lower->first == playerLevel) return lower->second;

    // Without the cast this would be an integer division, and f would be 0 between two entries.
    const double f = static_cast<double>(playerLevel - lower->first) / (upper->first - lower->first);
    return clampTo((1 - f) * lower->second + f * upper->second, 0, 100);
}

// Grows geometrically from the base at level 1: a base of 100 and a factor of 1.5 cost 225 at
// level 3.
int MonsterRarityTagVO::calcLevelingCost(int level) const {
    return toInt(m_LevelCostLunarBase * std::pow(m_LevelCostLunarExpPerLevel, level - 1));
}

void MonsterRarityTagVO::describe(Members<MonsterRarityTagVO>& m) {
    m.field("m_Id", &MonsterRarityTagVO::m_Id)
        .field("m_Name", &MonsterRarityTagVO::m_Name)
        .field("m_SellPrice", &MonsterRarityTagVO::m_SellPrice)
        .field("m_RunePrice", &MonsterRarityTagVO::m_RunePrice)
        .field("m_LunarProductionPerHourBase", &MonsterRarityTagVO::m_LunarProductionPerHourBase)
        .field("m_LunarProductionPerHourAddlPerLevel", &MonsterRarityTagVO::m_LunarProductionPerHourAddlPerLevel)
        .field("m_LunarProductionPerHourPerLevel", &MonsterRarityTagVO::m_LunarProductionPerHourPerLevel)
        .field("m_HabitatLunarCapacity", &MonsterRarityTagVO::m_HabitatLunarCapacity)
        .field("m_MinTalismanCrystalSlots", &MonsterRarityTagVO::m_MinTalismanCrystalSlots)
        .field("m_MaxTalismanCrystalSlots", &MonsterRarityTagVO::m_MaxTalismanCrystalSlots)
        .field("m_SpaceShipSlots", &MonsterRarityTagVO::m_SpaceShipSlots)
        .field("m_LevelCostLunarBase", &MonsterRarityTagVO::m_LevelCostLunarBase)
        .field("m_LevelCostLunarExpPerLevel", &MonsterRarityTagVO::m_LevelCostLunarExpPerLevel)
        .field("m_FirstGate", &MonsterRarityTagVO::m_FirstGate)
        .field("m_SecondGate", &MonsterRarityTagVO::m_SecondGate)
        .field("m_OnlyGate", &MonsterRarityTagVO::m_OnlyGate)
        .field("m_BreedingTime", &MonsterRarityTagVO::m_BreedingTime)
        .field("m_IncubationTime", &MonsterRarityTagVO::m_IncubationTime)
        .field("m_OffspringRarityWeightsAtMinLevel", &MonsterRarityTagVO::m_OffspringRarityWeightsAtMinLevel)
        .field("m_OffspringRarityWeightsAtMaxLevel", &MonsterRarityTagVO::m_OffspringRarityWeightsAtMaxLevel)
        .field("m_RuneChanceFromPlayerLevel", &MonsterRarityTagVO::m_RuneChanceFromPlayerLevel)
        .field("m_BreedingCapsByPlayerLevel", &MonsterRarityTagVO::m_BreedingCapsByPlayerLevel);
}

}  // namespace driftkin
