#pragma once

#include "engine/vo/MonsterSkillVO.h"

namespace driftkin {

struct MonsterModShape;

// The words of the skill records, as codes. A word that is not known gives `kNone`.

enum class SkillTrigger {
    kNone,
    kBattleStart,
    kEntityBattleStart,
    kOnTime,
    kOnReady,
    kOnEntityStatus,
    kOnEntityHeal,
    kOnAttackBlocked,
    kOnAttack,
    kOnAllyAttack,
    kPostAttack,
    kOnDefend,
    kOnAllyDefend,
    kPostDefend,
    kPostAllyDefend,
    kTakeDamage,
    kPostTakeDamage,
};

enum class SkillRole { kNone, kOwner, kTarget, kFriend };

enum class SkillCondition {
    kNone,
    kCooldown,
    kHealth,
    kPercentChance,
    kPosition,
    kStatusType,
    kOnStatusType,
    kElement,
    kReady,
    kElementCompare,
    kSideCompare,
    kDuplicateElement,
    kDuplicateMonster,
    kPositionAbsolute,
};

enum class SkillAction {
    kNone,
    kRevive,
    kStatusEffect,
    kAtbChange,
    kDefend,
    kMeatshield,
    kBlock,
    kHeal,
    kBonusDamage,
    kBonusAttack,
    kKo,
    kDrainLife,
    kRemoveStatusType,
    kRemoveTriggerStatus,
    kMultiplyTriggerStatusTime,
    kShapeAttack,
    kStatBoost,
};

/// A skill record whose words have been read once, so that a running battle compares no text.
struct SkillRule : Object {
    struct Condition {
        SkillCondition type;
        SkillRole role;
        Ref<SkillTriggerConditionVO> data;
    };
    struct Action {
        SkillAction type;
        SkillRole role;
        Ref<SkillActionVO> data;
    };

    Ref<MonsterSkillVO> skill;
    SkillTrigger trigger = SkillTrigger::kNone;
    std::vector<Condition> conditions;
    std::vector<Action> actions;

    explicit SkillRule(MonsterSkillVO& definition);

    static SkillRole roleNamed(std::string_view word);
    /// The shape of a passive skill that does nothing but give one; else null.
    Ref<MonsterModShape> attackShape() const;
};

}  // namespace driftkin
