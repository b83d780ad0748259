/*
 * Binds the records that make up a skill to text names and builds a skill's display text. A skill
 * holds one trigger with its conditions, then lists of actions and effects, and each nested record
 * brings a `describe` of its own. The binding is the same whatever `m_Type` says, so a new
 * parameter needs both a member and an entry here.
 */
#include "engine/vo/MonsterSkillVO.h"

#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

// Joins the two texts as they stand, without escaping, so markup inside them becomes part of the
// result. The name "Bite" with the description "Hits twice" reads "Bite: Hits twice", the part up
// to the space in yellow. Called before the localization keys are replaced, it shows the keys.
std::string MonsterSkillVO::describeSkill() const {
    return "<font color=\"#ffff00\">" + m_Name + ": </font>" + m_Description;
}

// One flat record serves all condition types, so a condition carries parameters that its type does
// not use: `m_Op` is meant for "health", while the "duplicate" types take their count from
// `m_Value`.
void SkillTriggerConditionVO::describe(Members<SkillTriggerConditionVO>& m) {
    m.field("m_Type", &SkillTriggerConditionVO::m_Type)
        .field("m_Target", &SkillTriggerConditionVO::m_Target)
        .field("m_IsTrue", &SkillTriggerConditionVO::m_IsTrue)
        .field("m_Value", &SkillTriggerConditionVO::m_Value)
        .field("m_Timer", &SkillTriggerConditionVO::m_Timer)
        .field("m_Chance", &SkillTriggerConditionVO::m_Chance)
        .field("m_Op", &SkillTriggerConditionVO::m_Op)
        .field("m_ElementId", &SkillTriggerConditionVO::m_ElementId)
        .field("m_ElementCompare", &SkillTriggerConditionVO::m_ElementCompare)
        .field("m_SideCompare", &SkillTriggerConditionVO::m_SideCompare)
        .field("m_HealthPercent", &SkillTriggerConditionVO::m_HealthPercent)
        .field("m_ShapeId", &SkillTriggerConditionVO::m_ShapeId)
        .field("m_StatusId", &SkillTriggerConditionVO::m_StatusId)
        .field("m_StatusTypeId", &SkillTriggerConditionVO::m_StatusTypeId)
        .field("m_HasStatus", &SkillTriggerConditionVO::m_HasStatus)
        .field("m_Positions", &SkillTriggerConditionVO::m_Positions);
}

void SkillTriggerVO::describe(Members<SkillTriggerVO>& m) {
    m.field("m_Type", &SkillTriggerVO::m_Type).field("m_Conditions", &SkillTriggerVO::m_Conditions);
}

// A new action starts with `m_ShapeId` 0, which is a shape for several types; an action without an
// area has to state -1 and cannot rely on the default.
void SkillActionVO::describe(Members<SkillActionVO>& m) {
    m.field("m_Type", &SkillActionVO::m_Type)
        .field("m_Target", &SkillActionVO::m_Target)
        .field("m_PercentBased", &SkillActionVO::m_PercentBased)
        .field("m_Value", &SkillActionVO::m_Value)
        .field("m_Stat", &SkillActionVO::m_Stat)
        .field("m_StatusId", &SkillActionVO::m_StatusId)
        .field("m_StatusTypeId", &SkillActionVO::m_StatusTypeId)
        .field("m_ShapeId", &SkillActionVO::m_ShapeId)
        .field("m_GroupElementId", &SkillActionVO::m_GroupElementId)
        .field("m_RandomCount", &SkillActionVO::m_RandomCount)
        .field("m_Positions", &SkillActionVO::m_Positions);
}

// The neutral `m_Tint` is 0xFFFFFF, not 0.
void MonsterSkillEffectVO::describe(Members<MonsterSkillEffectVO>& m) {
    m.field("m_Target", &MonsterSkillEffectVO::m_Target)
        .field("m_Filename", &MonsterSkillEffectVO::m_Filename)
        .field("m_Anim", &MonsterSkillEffectVO::m_Anim)
        .field("m_Tint", &MonsterSkillEffectVO::m_Tint);
}

// The three getters call methods, so they are computed on each read, whereas the fields are bound
// to the stored members. `m_Name` and `name` therefore give the same text by two routes.
void MonsterSkillVO::describe(Members<MonsterSkillVO>& m) {
    m.field("m_Id", &MonsterSkillVO::m_Id)
        .field("m_Group", &MonsterSkillVO::m_Group)
        .field("m_GroupSkills", &MonsterSkillVO::m_GroupSkills)
        .field("m_Name", &MonsterSkillVO::m_Name)
        .field("m_Description", &MonsterSkillVO::m_Description)
        .field("m_Trigger", &MonsterSkillVO::m_Trigger)
        .field("m_ActionTiming", &MonsterSkillVO::m_ActionTiming)
        .field("m_Actions", &MonsterSkillVO::m_Actions)
        .field("m_Effects", &MonsterSkillVO::m_Effects)
        .field("m_Sounds", &MonsterSkillVO::m_Sounds)
        .getter("name", &MonsterSkillVO::name)
        .getter("description", &MonsterSkillVO::description)
        .getter("describeSkill", &MonsterSkillVO::describeSkill);
}

// Times here are in seconds, unlike `m_Timer` of a trigger condition, which counts ticks.
void BattleItemUpgradeVO::describe(Members<BattleItemUpgradeVO>& m) {
    m.field("m_BuildTimeInSeconds", &BattleItemUpgradeVO::m_BuildTimeInSeconds)
        .field("m_BuildCosts", &BattleItemUpgradeVO::m_BuildCosts)
        .field("m_UpgradeBuildingReqLevel", &BattleItemUpgradeVO::m_UpgradeBuildingReqLevel)
        .field("m_UpgradeTimeInSeconds", &BattleItemUpgradeVO::m_UpgradeTimeInSeconds)
        .field("m_UpgradeCost", &BattleItemUpgradeVO::m_UpgradeCost)
        .field("m_Description", &BattleItemUpgradeVO::m_Description)
        .field("m_AbilityId", &BattleItemUpgradeVO::m_AbilityId)
        .field("m_Cooldown", &BattleItemUpgradeVO::m_Cooldown);
}

}  // namespace driftkin
