/*
 * Lists the fields of a start action for its description, so that a battle record can store the
 * actions and read them back along with its moves and items.
 */
#include "game/battle/StartBattleActionVO.h"

namespace driftkin {

void StartBattleActionVO::describe(Members<StartBattleActionVO>& m) {
    m.field("m_Type", &StartBattleActionVO::m_Type)
        .field("m_BeastLimit", &StartBattleActionVO::m_BeastLimit)
        .field("m_Side", &StartBattleActionVO::m_Side)
        .field("m_Position", &StartBattleActionVO::m_Position)
        .field("m_Statuses", &StartBattleActionVO::m_Statuses)
        .field("m_Skills", &StartBattleActionVO::m_Skills)
        .field("m_Elements", &StartBattleActionVO::m_Elements);
}

}  // namespace driftkin
