/*
 * Describes the shared fields of definition records, which GameObjTag includes before adding its
 * own ID.
 */
#include "engine/tags/DefsTag.h"

#include "engine/tags/GameObjTag.h"

namespace driftkin {

int DefsTag::compareById(const DefsTag& a, const DefsTag& b) {
    // Comparing avoids the overflow of subtracting ids: 3 against 7 gives 0 - 1 = -1.
    return (a.id > b.id) - (a.id < b.id);
}

void DefsTag::describe(Members<DefsTag>& m) {
    m.field("id", &DefsTag::id)
        .field("name", &DefsTag::name)
        .field("m_AbTestId", &DefsTag::m_AbTestId)
        .field("m_AbTestGroupId", &DefsTag::m_AbTestGroupId);
}

void GameObjTag::describe(Members<GameObjTag>& m) {
    m.include<DefsTag>().getter("ID", &GameObjTag::ID);
}

}  // namespace driftkin
