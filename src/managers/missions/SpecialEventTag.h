#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct GameConditionVO;

/// What a special event does while the server reports it.
struct SpecialEventTag : DefsTag {
    /// A `SpecialEventsManager::Category`.
    int m_Category = 0;
    std::string m_Description;
    int m_MacroId = 0;
    int m_BeastId = 0;
    int m_LootId = 0;
    double m_Value = 0;
    std::vector<Ref<GameConditionVO>> m_Conditions;

    static void describe(Members<SpecialEventTag>& m);
};

/// One run of a special event.
struct SpecialEventStateVO : Object {
    int m_Id = 0;
    int m_EventTagId = 0;
    int m_StartTime = 0;
    int m_FinishTime = 0;
    /// 0 stands for the definition's value.
    double m_Value = 0;

    bool isEqualTo(const SpecialEventStateVO& other) const;

    static void describe(Members<SpecialEventStateVO>& m);
};

}  // namespace driftkin
