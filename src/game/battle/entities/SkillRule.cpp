/*
 * Maps the words of a skill record to enum codes with four constant tables and one linear search.
 * The SkillRule constructor walks the trigger, its conditions and the actions once, and keeps each
 * code beside a reference to its record, from which details such as a shape id are still read. An
 * unknown word raises no error: its entry stays in the list with the code kNone.
 */
#include "game/battle/entities/SkillRule.h"

#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterModShape.h"

namespace driftkin {

namespace {

// One table row. The text is only a view, so the constant behind it has to outlive the table.
template <class Code>
struct Word {
    std::string_view text;
    Code code;
};

constexpr Word<SkillRole> kRoles[] = {
    {SkillTarget::kOwner, SkillRole::kOwner},
    {SkillTarget::kTarget, SkillRole::kTarget},
    {SkillTarget::kFriend, SkillRole::kFriend},
};

// A new trigger needs a row here as well as its enum value; without the row its word silently
// reads as kNone. The order of rows matters only if two words are equal, where the first wins.
constexpr Word<SkillTrigger> kTriggers[] = {
    {SkillTriggerVO::kTypeBattleStart, SkillTrigger::kBattleStart},
    {SkillTriggerVO::kTypeOnEntityBattleStart, SkillTrigger::kEntityBattleStart},
    {SkillTriggerVO::kTypeOnTime, SkillTrigger::kOnTime},
    {SkillTriggerVO::kTypeOnReady, SkillTrigger::kOnReady},
    {SkillTriggerVO::kTypeOnEntityStatus, SkillTrigger::kOnEntityStatus},
    {SkillTriggerVO::kTypeOnEntityHeal, SkillTrigger::kOnEntityHeal},
    {SkillTriggerVO::kTypeOnAttackBlocked, SkillTrigger::kOnAttackBlocked},
    {SkillTriggerVO::kTypeOnAttack, SkillTrigger::kOnAttack},
    {SkillTriggerVO::kTypeOnAllyAttack, SkillTrigger::kOnAllyAttack},
    {SkillTriggerVO::kTypePostAttack, SkillTrigger::kPostAttack},
    {SkillTriggerVO::kTypeOnDefend, SkillTrigger::kOnDefend},
    {SkillTriggerVO::kTypeOnAllyDefend, SkillTrigger::kOnAllyDefend},
    {SkillTriggerVO::kTypePostDefend, SkillTrigger::kPostDefend},
    {SkillTriggerVO::kTypeOnPostAllyDefend, SkillTrigger::kPostAllyDefend},
    {SkillTriggerVO::kTypeTakeDamage, SkillTrigger::kTakeDamage},
    {SkillTriggerVO::kTypePostTakeDamage, SkillTrigger::kPostTakeDamage},
};

constexpr Word<SkillCondition> kConditions[] = {
    {SkillTriggerConditionVO::kTypeCooldown, SkillCondition::kCooldown},
    {SkillTriggerConditionVO::kTypeHealth, SkillCondition::kHealth},
    {SkillTriggerConditionVO::kTypePercentChance, SkillCondition::kPercentChance},
    {SkillTriggerConditionVO::kTypePosition, SkillCondition::kPosition},
    {SkillTriggerConditionVO::kTypeStatusType, SkillCondition::kStatusType},
    {SkillTriggerConditionVO::kTypeOnStatusType, SkillCondition::kOnStatusType},
    {SkillTriggerConditionVO::kTypeElement, SkillCondition::kElement},
    {SkillTriggerConditionVO::kTypeReady, SkillCondition::kReady},
    {SkillTriggerConditionVO::kTypeElementCompare, SkillCondition::kElementCompare},
    {SkillTriggerConditionVO::kTypeSideCompare, SkillCondition::kSideCompare},
    {SkillTriggerConditionVO::kTypeDuplicateElement, SkillCondition::kDuplicateElement},
    {SkillTriggerConditionVO::kTypeDuplicateMonster, SkillCondition::kDuplicateMonster},
    {SkillTriggerConditionVO::kTypePositionAbsolute, SkillCondition::kPositionAbsolute},
};

// attackShape depends on the kShapeAttack row to recognise a skill that gives a shape.
constexpr Word<SkillAction> kActions[] = {
    {SkillActionVO::kTypeRevive, SkillAction::kRevive},
    {SkillActionVO::kTypeStatusEffect, SkillAction::kStatusEffect},
    {SkillActionVO::kTypeAtbChange, SkillAction::kAtbChange},
    {SkillActionVO::kTypeDefend, SkillAction::kDefend},
    {SkillActionVO::kTypeMeatshield, SkillAction::kMeatshield},
    {SkillActionVO::kTypeBlock, SkillAction::kBlock},
    {SkillActionVO::kTypeHeal, SkillAction::kHeal},
    {SkillActionVO::kTypeBonusDamage, SkillAction::kBonusDamage},
    {SkillActionVO::kTypeBonusAttack, SkillAction::kBonusAttack},
    {SkillActionVO::kTypeKo, SkillAction::kKo},
    {SkillActionVO::kTypeDrainLife, SkillAction::kDrainLife},
    {SkillActionVO::kTypeRemoveStatusType, SkillAction::kRemoveStatusType},
    {SkillActionVO::kTypeRemoveTriggerStatus, SkillAction::kRemoveTriggerStatus},
    {SkillActionVO::kTypeMultiplyTriggerStatusTime, SkillAction::kMultiplyTriggerStatusTime},
    {SkillActionVO::kTypeShapeAttack, SkillAction::kShapeAttack},
    {SkillActionVO::kTypeStatBoost, SkillAction::kStatBoost},
};

// The match is exact, case included. The array reference lets the compiler deduce both the enum
// and the row count, and every enum used here must have a kNone member.
template <class Code, std::size_t Count>
Code codeOf(std::string_view text, const Word<Code> (&words)[Count]) {
    const auto found = std::ranges::find(words, text, &Word<Code>::text);
    return found == std::end(words) ? Code::kNone : found->code;
}

}  // namespace

SkillRule::SkillRule(MonsterSkillVO& definition) : skill(definition) {
    // A skill without a trigger is passive: its code stays kNone and its condition list stays
    // empty.
    if (definition.m_Trigger) {
        trigger = codeOf(definition.m_Trigger->m_Type, kTriggers);
        for (const Ref<SkillTriggerConditionVO>& condition : definition.m_Trigger->m_Conditions) {
            // Conditions with an unknown word or role are added too, so the list keeps the length
            // and order of the record.
            conditions.push_back({codeOf(condition->m_Type, kConditions), roleNamed(condition->m_Target), condition});
        }
    }
    for (const Ref<SkillActionVO>& action : definition.m_Actions) {
        actions.push_back({codeOf(action->m_Type, kActions), roleNamed(action->m_Target), action});
    }
}

SkillRole SkillRule::roleNamed(std::string_view word) {
    return codeOf(word, kRoles);
}

Ref<MonsterModShape> SkillRule::attackShape() const {
    // The record's trigger pointer is tested rather than the code, because an unknown trigger word
    // also gives kNone and would pass for a passive skill. The size test comes before actions[0],
    // which an empty list does not have. A shape action next to a second action, even an unknown
    // one, gives null.
    if (skill->m_Trigger || actions.size() != 1 || actions[0].type != SkillAction::kShapeAttack) return nullptr;
    return MonsterManager::getShape(actions[0].data->m_ShapeId);
}

}  // namespace driftkin
