/*
 * Binds text names to the members of a price, so that generic code can read and copy it.
 */
#include "engine/vo/CostVO.h"

namespace driftkin {

// The m_ prefixes belong to the field names too.
void CostVO::describe(Members<CostVO>& m) {
    m.field("m_Type", &CostVO::m_Type)
        .field("itemID", &CostVO::itemID)
        .field("glowBugIndex", &CostVO::glowBugIndex)
        .field("monsterID", &CostVO::monsterID)
        .field("monsterLevel", &CostVO::monsterLevel)
        .field("value", &CostVO::value)
        .field("m_TalismanRarity", &CostVO::m_TalismanRarity);
}

}  // namespace driftkin
