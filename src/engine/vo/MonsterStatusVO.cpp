/*
 * Binds a status, its families and its actions to text names. A status owns its list of actions as
 * nested records but refers to its families by number, through `m_Types` and the `m_Id` of each
 * family.
 */
#include "engine/vo/MonsterStatusVO.h"

#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

// `m_OnTime` matters to the "per time" types and is counted in ticks.
void MonsterStatusActionVO::describe(Members<MonsterStatusActionVO>& m) {
    m.field("m_Type", &MonsterStatusActionVO::m_Type)
        .field("m_PercentBased", &MonsterStatusActionVO::m_PercentBased)
        .field("m_Value", &MonsterStatusActionVO::m_Value)
        .field("m_OnTime", &MonsterStatusActionVO::m_OnTime)
        .field("m_Stat", &MonsterStatusActionVO::m_Stat);
}

void MonsterStatusTypeVO::describe(Members<MonsterStatusTypeVO>& m) {
    m.field("m_Id", &MonsterStatusTypeVO::m_Id)
        .field("m_Tint", &MonsterStatusTypeVO::m_Tint)
        .field("m_Effect", &MonsterStatusTypeVO::m_Effect);
}

// The four limits work side by side, with 0 switching one off: `m_Turns` 3 and 0 in the rest
// leaves turns as the only limit. `m_NegativeType` has a meaning only together with `m_Negative`.
void MonsterStatusVO::describe(Members<MonsterStatusVO>& m) {
    m.field("m_Id", &MonsterStatusVO::m_Id)
        .field("m_Name", &MonsterStatusVO::m_Name)
        .field("m_Description", &MonsterStatusVO::m_Description)
        .field("m_Types", &MonsterStatusVO::m_Types)
        .field("m_StartEffect", &MonsterStatusVO::m_StartEffect)
        .field("m_ShowPopup", &MonsterStatusVO::m_ShowPopup)
        .field("m_PowerPopup", &MonsterStatusVO::m_PowerPopup)
        .field("m_PopupString", &MonsterStatusVO::m_PopupString)
        .field("m_Negative", &MonsterStatusVO::m_Negative)
        .field("m_NegativeType", &MonsterStatusVO::m_NegativeType)
        .field("m_StatusIcon", &MonsterStatusVO::m_StatusIcon)
        .field("m_Turns", &MonsterStatusVO::m_Turns)
        .field("m_Time", &MonsterStatusVO::m_Time)
        .field("m_Heals", &MonsterStatusVO::m_Heals)
        .field("m_Hits", &MonsterStatusVO::m_Hits)
        .field("m_Actions", &MonsterStatusVO::m_Actions);
}

}  // namespace driftkin
