#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FilenameTagVO;

/// One thing that a status does to its bearer.
struct MonsterStatusActionVO : Object {
    static constexpr char kTypeStatChange[] = "stat change";
    static constexpr char kTypeAtbSpeedChange[] = "atb speed change";
    static constexpr char kTypeAtbFreeze[] = "atb freeze";
    static constexpr char kTypeRemoveOnDamage[] = "remove on damage";
    static constexpr char kTypeDamagePerTurn[] = "damage per turn";
    static constexpr char kTypeDamagePerTime[] = "damage per time";
    static constexpr char kTypeHealPerTime[] = "heal per time";
    static constexpr char kTypeMultiplyHealing[] = "multiply healing";
    static constexpr char kTypeMultiplyDamage[] = "multiply damage";

    std::string m_Type;
    bool m_PercentBased = false;
    double m_Value = 0;
    /// The period of the "per time" types, in ticks.
    int m_OnTime = 0;
    int m_Stat = 0;

    static void describe(Members<MonsterStatusActionVO>& m);
};

/// A family of statuses, with the look that they give their bearer.
struct MonsterStatusTypeVO : Object {
    static constexpr std::uint32_t kNoTint = 0xFFFFFF;

    int m_Id = 0;
    std::uint32_t m_Tint = kNoTint;
    Ref<FilenameTagVO> m_Effect;

    static void describe(Members<MonsterStatusTypeVO>& m);
};

/// A passing condition that a skill puts on a battle entity.
struct MonsterStatusVO : Object {
    enum NegativeType : int {
        kNegativeTypeStatBar = 1,
        kNegativeTypeMonsterEffect = 2,
    };

    int m_Id = 0;
    /// Localization keys in the file; `MonsterManager` replaces them by their texts.
    std::string m_Name;
    std::string m_Description;
    std::vector<int> m_Types;
    Ref<FilenameTagVO> m_StartEffect;
    bool m_ShowPopup = false;
    bool m_PowerPopup = false;
    std::string m_PopupString;
    /// An entity carries at most one negative status of each `NegativeType`.
    bool m_Negative = false;
    int m_NegativeType = 0;
    Ref<FilenameTagVO> m_StatusIcon;

    // The status ends after so many turns, ticks, heals or hits; 0 is no limit.
    int m_Turns = 0;
    int m_Time = 0;
    int m_Heals = 0;
    int m_Hits = 0;

    std::vector<Ref<MonsterStatusActionVO>> m_Actions;

    static void describe(Members<MonsterStatusVO>& m);
};

}  // namespace driftkin
