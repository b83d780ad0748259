/*
 * Lists by name the fields of loot tables and their rows, in both the working form and the stored
 * one, and joins the rows of one table onto another.
 */
#include "managers/loot/LootTableVO.h"

#include "engine/tags/RewardTag.h"
#include "utils/RollDataVO.h"

namespace driftkin {

void LootTableRowVO::describe(Members<LootTableRowVO>& m) {
    m.field("m_RewardTag", &LootTableRowVO::m_RewardTag)
        .field("m_Min", &LootTableRowVO::m_Min)
        .field("m_Max", &LootTableRowVO::m_Max)
        .field("m_Chance", &LootTableRowVO::m_Chance)
        .field("m_Rarity", &LootTableRowVO::m_Rarity)
        .field("m_TableMultiplier", &LootTableRowVO::m_TableMultiplier);
}

// Duplicates are kept, so merging 2 rows into 3 gives 5. The other table's rollData, category and
// m_LootChance are not taken over.
void LootTableVO::merge(const LootTableVO& other) {
    m_Rows.insert(m_Rows.end(), other.m_Rows.begin(), other.m_Rows.end());
}

void LootTableVO::describe(Members<LootTableVO>& m) {
    m.include<DefsTag>()
        .field("rollData", &LootTableVO::rollData)
        .field("m_Rows", &LootTableVO::m_Rows)
        .field("category", &LootTableVO::category)
        .field("m_LootChance", &LootTableVO::m_LootChance);
}

// The two row types have no common base but Object, so a field added to one does not appear in the
// other.
void LootTableRowDozad::describe(Members<LootTableRowDozad>& m) {
    m.field("m_RewardTag", &LootTableRowDozad::m_RewardTag)
        .field("m_Min", &LootTableRowDozad::m_Min)
        .field("m_Max", &LootTableRowDozad::m_Max)
        .field("m_Chance", &LootTableRowDozad::m_Chance)
        .field("m_Rarity", &LootTableRowDozad::m_Rarity)
        .field("m_TableMultiplier", &LootTableRowDozad::m_TableMultiplier);
}

void LootTableDozad::describe(Members<LootTableDozad>& m) {
    m.field("m_LootTableVO", &LootTableDozad::m_LootTableVO).field("m_Rows", &LootTableDozad::m_Rows);
}

}  // namespace driftkin
