/*
 * Plain records for abilities: the effects, the steps that show them, the gains per level and the
 * attack factors. They derive from Object and carry data without behaviour; the one function in
 * each is the static describe(), which lists its members by name. Effects are one wide record for
 * all kinds, told apart by the text in type, rather than a class per kind.
 */
#pragma once

#include "platform/core/Core.h"

// The data file may carry these records, but no battle rule reads them.

namespace driftkin {

/// What an ability does.
struct GameplayEffectVO : Object {
    // The kinds that `type` names.
    static constexpr char kTypeBuff[] = "buff";
    static constexpr char kTypeDebuff[] = "debuff";
    static constexpr char kTypeStatusEffect[] = "status effect";
    static constexpr char kTypeStatusShield[] = "status shield";
    static constexpr char kTypeCustomFunction[] = "custom function";
    static constexpr char kTypeDamageMultiplier[] = "damage multiplier";
    static constexpr char kTypeSpawnedEffect[] = "spawned effect";
    static constexpr char kTypeAltAttackStat[] = "alt attack stat";
    static constexpr char kTypeInvulnerability[] = "invulnerability";
    static constexpr char kTypeBoost[] = "boost";

    // Free text: nothing in the record holds it to the constants above or ties the other members
    // to the kind chosen.
    std::string type;
    std::string name;
    int buffDebuffStat = 0;
    double buffDebuffPercent = 0;
    int statusEffect = 0;
    int invulnerabilityType = 0;
    std::string target;
    int altAttackType = 0;
    int altAttackStat = 0;
    int damageMultiplierType = 0;
    double damageMultiplierValue = 0;
    int damageMultiplierStat = 0;
    int damageMultiplierRatioStat = 0;
    std::string customFunction;
    std::string customFunctionTarget;
    int customFunctionStatusEffect = 0;
    double customFunctionStatusEffectChance = 0;
    int customFunctionType = 0;
    bool customFunctionPermanent = false;
    // No order between minimum and maximum is enforced by the record.
    int minTurns = 0;
    int maxTurns = 0;
    int varFunction = 0;
    int varFunctionVar = 0;
    std::string varFunctionTarget;
    double varFunctionPercent = 0;
    int varFunctionVal = 0;
    std::string spawnedEffectIdleFilename;
    std::string spawnedEffectDamageFilename;
    int spawnedEffectMinTurns = 0;
    int spawnedEffectMaxTurns = 0;
    int spawnedEffectDamageModel = 0;
    double spawnedEffectDamageValue = 0;
    std::string spawnedEffectDesc;
    // Holds any number of integer codes; empty by default.
    std::vector<int> cureStatusList;
    std::string randomStatusTarget;
    std::vector<int> randomStatusList;
    int statusShieldTurns = 0;
    std::vector<int> statusShieldList;
    double percentDamageTaken = 0;
    // Starts at 0, not at a neutral 1, so a record without this value cannot be used as a factor
    // directly.
    double lootCountMultiplier = 0;
    double lootRarityMultiplier = 0;

    static void describe(Members<GameplayEffectVO>& m);
};

/// One step in the showing of an ability.
struct AbilityStageVO : Object {
    int type = 0;
    int effectID = 0;
    // The default 0 is also a valid first position, so an index left out looks the same as the
    // first one.
    int gameplayEffectIndex = 0;
    std::string msg;

    static void describe(Members<AbilityStageVO>& m);
};

/// What an ability gains at a level.
struct AbilityUpgradeVO : Object {
    int level = 0;
    std::string type;
    double val = 0;

    static void describe(Members<AbilityUpgradeVO>& m);
};

/// A factor on one type of attack.
struct AttackMultiplierVO : Object {
    int type = 0;
    // Also 0 until it is filled in, which as a factor would cancel what it multiplies.
    double multiplier = 0;

    static void describe(Members<AttackMultiplierVO>& m);
};

}  // namespace driftkin
