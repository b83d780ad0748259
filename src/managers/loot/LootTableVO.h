#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct RewardTag;
struct RollDataVO;

/// One possible outcome of a loot table.
struct LootTableRowVO : Object {
    Ref<RewardTag> m_RewardTag;
    // The range of a crystal's attack and defense; -1 leaves the crystal as it is.
    double m_Min = 0;
    double m_Max = 0;
    /// In percent; with 0, the row shares what the others leave, by `m_Rarity`.
    double m_Chance = 0;
    /// One in so many.
    double m_Rarity = 0;
    double m_TableMultiplier = 0;

    double getMin() const { return m_Min; }
    void setMin(double min) { m_Min = min; }
    double getMax() const { return m_Max; }
    void setMax(double max) { m_Max = max; }
    double getChance() const { return m_Chance; }
    void setChance(double chance) { m_Chance = chance; }
    double getRarity() const { return m_Rarity; }
    void setRarity(double rarity) { m_Rarity = rarity; }
    double getTableMultiplier() const { return m_TableMultiplier; }
    void setTableMultiplier(double multiplier) { m_TableMultiplier = multiplier; }

    static void describe(Members<LootTableRowVO>& m);
};

/// A list of rewards, of which a roll gives one.
struct LootTableVO : DefsTag {
    Ref<RollDataVO> rollData;
    std::vector<Ref<LootTableRowVO>> m_Rows;
    std::string category;
    /// The percent chance that the table yields anything.
    int m_LootChance = 0;

    /// Appends the other table's rows, which the two then share.
    void merge(const LootTableVO& other);

    static void describe(Members<LootTableVO>& m);
};

/// A row as the data file stores it.
struct LootTableRowDozad : Object {
    Ref<RewardTag> m_RewardTag;
    double m_Min = 0;
    double m_Max = 0;
    double m_Chance = 0;
    double m_Rarity = 0;
    double m_TableMultiplier = 0;

    static void describe(Members<LootTableRowDozad>& m);
};

/// A table as the data file stores it: its head and its rows apart.
struct LootTableDozad : Object {
    Ref<LootTableVO> m_LootTableVO;
    std::vector<Ref<LootTableRowDozad>> m_Rows;

    static void describe(Members<LootTableDozad>& m);
};

}  // namespace driftkin
