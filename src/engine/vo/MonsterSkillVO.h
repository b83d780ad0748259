#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CostVO;
struct FilenameTagVO;

/// The entities that the conditions, actions and effects of a skill can name in their `m_Target`.
struct SkillTarget {
    static constexpr char kOwner[] = "owner";
    static constexpr char kTarget[] = "target";
    static constexpr char kFriend[] = "friend";
};

/// One test that must hold for a raised skill to apply.
struct SkillTriggerConditionVO : Object {
    static constexpr char kTypeCooldown[] = "cooldown";
    static constexpr char kTypeHealth[] = "health";
    static constexpr char kTypePercentChance[] = "percent chance";
    static constexpr char kTypePosition[] = "position";
    static constexpr char kTypeStatusType[] = "status type";
    static constexpr char kTypeOnStatusType[] = "on status type";
    static constexpr char kTypeElement[] = "element";
    static constexpr char kTypeReady[] = "ready";
    static constexpr char kTypeElementCompare[] = "element compare";
    static constexpr char kTypeSideCompare[] = "side compare";
    static constexpr char kTypeDuplicateElement[] = "duplicate element";
    static constexpr char kTypeDuplicateMonster[] = "duplicate monster";
    static constexpr char kTypePositionAbsolute[] = "position absolute";

    std::string m_Type;
    std::string m_Target;
    /// The result of "element compare" that passes.
    bool m_IsTrue = false;
    /// The count that the "duplicate" types need.
    double m_Value = 0;
    /// In ticks.
    int m_Timer = 0;
    double m_Chance = 0;
    /// A comparison code of `Utils`, for "health".
    std::uint32_t m_Op = 0;
    int m_ElementId = 0;
    /// A comparison code of `ElementManager`.
    int m_ElementCompare = 0;
    /// Whether the entity must be on the owner's side.
    bool m_SideCompare = false;
    double m_HealthPercent = 0;
    int m_ShapeId = 0;
    int m_StatusId = 0;
    int m_StatusTypeId = 0;
    bool m_HasStatus = false;
    std::vector<int> m_Positions;

    static void describe(Members<SkillTriggerConditionVO>& m);
};

/// When a skill is considered.
struct SkillTriggerVO : Object {
    static constexpr char kTypeBattleStart[] = "battle start";
    static constexpr char kTypeOnEntityBattleStart[] = "on entity battle start";
    static constexpr char kTypeOnTime[] = "on time";
    static constexpr char kTypeOnReady[] = "on ready";
    static constexpr char kTypeOnAttack[] = "on attack";
    static constexpr char kTypeOnAllyAttack[] = "on ally attack";
    static constexpr char kTypeOnDefend[] = "on defend";
    static constexpr char kTypeOnAllyDefend[] = "on ally defend";
    static constexpr char kTypeTakeDamage[] = "take damage";
    static constexpr char kTypePostAttack[] = "post attack";
    static constexpr char kTypePostDefend[] = "post defend";
    static constexpr char kTypeOnPostAllyDefend[] = "on post ally defend";
    static constexpr char kTypePostTakeDamage[] = "post take damage";
    static constexpr char kTypeOnEntityHeal[] = "on entity heal";
    static constexpr char kTypeOnEntityStatus[] = "on entity status";
    static constexpr char kTypeOnAttackBlocked[] = "on attack blocked";

    std::string m_Type;
    std::vector<Ref<SkillTriggerConditionVO>> m_Conditions;

    static void describe(Members<SkillTriggerVO>& m);
};

/// One thing that a skill does, and whom it reaches.
struct SkillActionVO : Object {
    static constexpr char kTypeRevive[] = "revive";
    static constexpr char kTypeStatusEffect[] = "status effect";
    static constexpr char kTypeAtbChange[] = "atb change";
    static constexpr char kTypeDefend[] = "defend";
    static constexpr char kTypeMeatshield[] = "meatshield";
    static constexpr char kTypeBlock[] = "block";
    static constexpr char kTypeHeal[] = "heal";
    static constexpr char kTypeBonusDamage[] = "bonus damage";
    static constexpr char kTypeBonusAttack[] = "bonus attack";
    static constexpr char kTypeKo[] = "ko";
    static constexpr char kTypeDrainLife[] = "drain life";
    static constexpr char kTypeRemoveStatusType[] = "remove status type";
    static constexpr char kTypeRemoveTriggerStatus[] = "remove trigger status";
    static constexpr char kTypeMultiplyTriggerStatusTime[] = "multiply trigger status time";
    static constexpr char kTypeStatBoost[] = "stat boost";
    static constexpr char kTypeShapeAttack[] = "shape attack";

    std::string m_Type;
    std::string m_Target;
    /// `m_Value` is a fraction of a base that depends on the type.
    bool m_PercentBased = false;
    double m_Value = 0;
    int m_Stat = 0;
    int m_StatusId = 0;
    int m_StatusTypeId = 0;
    /// An area around the target. Several types take 0 for a shape too, so data without an area says -1.
    int m_ShapeId = 0;
    int m_GroupElementId = 0;
    int m_RandomCount = 0;
    std::vector<int> m_Positions;

    static void describe(Members<SkillActionVO>& m);
};

/// Art that plays on an entity when a skill applies.
struct MonsterSkillEffectVO : Object {
    static constexpr int kNoTint = 0xFFFFFF;

    std::string m_Target;
    Ref<FilenameTagVO> m_Filename;
    std::string m_Anim;
    int m_Tint = kNoTint;

    static void describe(Members<MonsterSkillEffectVO>& m);
};

/// A special ability of a beast, a talisman or a battle item.
struct MonsterSkillVO : Object {
    /// The stages of an attack.
    enum ActionTiming : int {
        kTimingAttackStart = 0,
        kTimingPreDamage = 1,
        kTimingPostDamage = 2,
        kTimingFinal = 3,
    };

    int m_Id = 0;
    /// The skill only stands for those in `m_GroupSkills`.
    bool m_Group = false;
    std::vector<int> m_GroupSkills;
    /// Localization keys in the file; `MonsterManager` replaces them by their texts.
    std::string m_Name;
    std::string m_Description;
    /// Null for a passive skill.
    Ref<SkillTriggerVO> m_Trigger;
    /// An `ActionTiming`: the earliest stage at which a skill raised by an attack applies.
    int m_ActionTiming = kTimingAttackStart;
    std::vector<Ref<SkillActionVO>> m_Actions;
    std::vector<Ref<MonsterSkillEffectVO>> m_Effects;
    std::vector<int> m_Sounds;

    std::string name() const { return m_Name; }
    std::string description() const { return m_Description; }
    /// The name and the description as rich text.
    std::string describeSkill() const;

    static void describe(Members<MonsterSkillVO>& m);
};

/// One upgrade level of a battle item.
struct BattleItemUpgradeVO : Object {
    int m_BuildTimeInSeconds = 0;
    std::vector<Ref<CostVO>> m_BuildCosts;
    int m_UpgradeBuildingReqLevel = 0;
    int m_UpgradeTimeInSeconds = 0;
    std::vector<Ref<CostVO>> m_UpgradeCost;
    /// A localization key in the file; `LootManager` replaces it by its text.
    std::string m_Description;
    /// The skill that using the item applies.
    int m_AbilityId = 0;
    /// In seconds.
    double m_Cooldown = 0;

    static void describe(Members<BattleItemUpgradeVO>& m);
};

}  // namespace driftkin
