/*
 * Lists the fields of the grid offset and the attack shape under string names for the members
 * table.
 */
#include "managers/beasts/MonsterModShape.h"

namespace driftkin {

void IntPoint::describe(Members<IntPoint>& m) {
    m.field("m_X", &IntPoint::m_X).field("m_Y", &IntPoint::m_Y);
}

void MonsterModShape::describe(Members<MonsterModShape>& m) {
    m.field("m_Id", &MonsterModShape::m_Id).field("m_Positions", &MonsterModShape::m_Positions);
}

}  // namespace driftkin
