/*
 * Binds text names to the members of the ability records, so that generic code can reach them
 * without knowing the C++ types. Each describe() receives a Members collector for its own record
 * and chains one field() call per member. The functions hold no battle logic and do not depend on
 * each other. Code that works on member lists, such as the copying in Utils, pairs members by
 * these names.
 */
#include "engine/vo/AbilityRecords.h"

namespace driftkin {

// Each data member of the record is listed, in the order of its declaration, so a new member needs
// a line here to be known by name. The kind constants are left out: they are static and belong to
// the type, not to one record. The quoted name and the member pointer are independent, so renaming
// the C++ member does not rename the field.
void GameplayEffectVO::describe(Members<GameplayEffectVO>& m) {
    m.field("type", &GameplayEffectVO::type)
        .field("name", &GameplayEffectVO::name)
        .field("buffDebuffStat", &GameplayEffectVO::buffDebuffStat)
        .field("buffDebuffPercent", &GameplayEffectVO::buffDebuffPercent)
        .field("statusEffect", &GameplayEffectVO::statusEffect)
        .field("invulnerabilityType", &GameplayEffectVO::invulnerabilityType)
        .field("target", &GameplayEffectVO::target)
        .field("altAttackType", &GameplayEffectVO::altAttackType)
        .field("altAttackStat", &GameplayEffectVO::altAttackStat)
        .field("damageMultiplierType", &GameplayEffectVO::damageMultiplierType)
        .field("damageMultiplierValue", &GameplayEffectVO::damageMultiplierValue)
        .field("damageMultiplierStat", &GameplayEffectVO::damageMultiplierStat)
        .field("damageMultiplierRatioStat", &GameplayEffectVO::damageMultiplierRatioStat)
        .field("customFunction", &GameplayEffectVO::customFunction)
        .field("customFunctionTarget", &GameplayEffectVO::customFunctionTarget)
        .field("customFunctionStatusEffect", &GameplayEffectVO::customFunctionStatusEffect)
        .field("customFunctionStatusEffectChance", &GameplayEffectVO::customFunctionStatusEffectChance)
        .field("customFunctionType", &GameplayEffectVO::customFunctionType)
        .field("customFunctionPermanent", &GameplayEffectVO::customFunctionPermanent)
        .field("minTurns", &GameplayEffectVO::minTurns)
        .field("maxTurns", &GameplayEffectVO::maxTurns)
        .field("varFunction", &GameplayEffectVO::varFunction)
        .field("varFunctionVar", &GameplayEffectVO::varFunctionVar)
        .field("varFunctionTarget", &GameplayEffectVO::varFunctionTarget)
        .field("varFunctionPercent", &GameplayEffectVO::varFunctionPercent)
        .field("varFunctionVal", &GameplayEffectVO::varFunctionVal)
        .field("spawnedEffectIdleFilename", &GameplayEffectVO::spawnedEffectIdleFilename)
        .field("spawnedEffectDamageFilename", &GameplayEffectVO::spawnedEffectDamageFilename)
        .field("spawnedEffectMinTurns", &GameplayEffectVO::spawnedEffectMinTurns)
        .field("spawnedEffectMaxTurns", &GameplayEffectVO::spawnedEffectMaxTurns)
        .field("spawnedEffectDamageModel", &GameplayEffectVO::spawnedEffectDamageModel)
        .field("spawnedEffectDamageValue", &GameplayEffectVO::spawnedEffectDamageValue)
        .field("spawnedEffectDesc", &GameplayEffectVO::spawnedEffectDesc)
        .field("cureStatusList", &GameplayEffectVO::cureStatusList)
        .field("randomStatusTarget", &GameplayEffectVO::randomStatusTarget)
        .field("randomStatusList", &GameplayEffectVO::randomStatusList)
        .field("statusShieldTurns", &GameplayEffectVO::statusShieldTurns)
        .field("statusShieldList", &GameplayEffectVO::statusShieldList)
        .field("percentDamageTaken", &GameplayEffectVO::percentDamageTaken)
        .field("lootCountMultiplier", &GameplayEffectVO::lootCountMultiplier)
        .field("lootRarityMultiplier", &GameplayEffectVO::lootRarityMultiplier);
}

// The effect is referred to by two separate integers, effectID and gameplayEffectIndex; nothing
// here checks that they agree or that they point at an existing record.
void AbilityStageVO::describe(Members<AbilityStageVO>& m) {
    m.field("type", &AbilityStageVO::type)
        .field("effectID", &AbilityStageVO::effectID)
        .field("gameplayEffectIndex", &AbilityStageVO::gameplayEffectIndex)
        .field("msg", &AbilityStageVO::msg);
}

// The field named type is text in this record, unlike in AbilityStageVO and AttackMultiplierVO,
// where it is an integer.
void AbilityUpgradeVO::describe(Members<AbilityUpgradeVO>& m) {
    m.field("level", &AbilityUpgradeVO::level)
        .field("type", &AbilityUpgradeVO::type)
        .field("val", &AbilityUpgradeVO::val);
}

// Both members are plain numbers, so a copy of this record shares nothing with its source.
void AttackMultiplierVO::describe(Members<AttackMultiplierVO>& m) {
    m.field("type", &AttackMultiplierVO::type).field("multiplier", &AttackMultiplierVO::multiplier);
}

}  // namespace driftkin
